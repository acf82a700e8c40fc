#pragma once
// What reading a waiting message on its server decides without a socket: the texts told, the
// percentage of the progress window, and the row a viewer's Up or Down leads to.
#include <cstddef>
#include <string>

// The box when the server holds fewer messages than the last check counted.
std::string LessMessagesText(int expected, int now);
// Line 2 of the message progress window: the size in K of the header row ("1,500 KB"; a size
// of 0 or none shows as " KB").
std::string ReadingSizeText(const std::string& sizeK);
// The percentage shown after `bytes` arrived of a message of `sizeK` K: one per cent per
// hundredth of the size, at least 1 K a per cent; rounded, at most 100.
int ReadingPercentage(size_t bytes, const std::string& sizeK);
// The row shown after the viewer closed: the one above for Up, else the one below for Down;
// 0 when neither was asked or there is no such row.
int NextViewedRow(bool up, bool down, int row, int rows);
