#include "send/smileys.h"

void ApplySmileys(std::string&) {}
