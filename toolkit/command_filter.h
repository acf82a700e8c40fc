#pragma once
// The pure part of the command search: which commands a filter keeps, and the number of a chosen
// command.
#include <string>
#include <vector>

// The positions (from 0, in list order) of the names that contain the filter, letter case
// ignored; every position for an empty filter. Keys are not searched.
std::vector<int> FilterCommands(const std::vector<std::string>& names, const std::string& filter);
// The number a command's name starts with, read from its first two characters ("05 - Check"
// gives 5); 0 when they hold no digits.
int CommandNumberOf(const std::string& name);
