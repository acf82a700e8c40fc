#include "receive/ssl_tunnel.h"

bool StunnelConfigWritten = false;
