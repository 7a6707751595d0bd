#pragma once
// Pictures beside the program that HTML pages show: the program's logo
// (About page) and the pictures of the "What can I say" help rows.

#include <QImage>

namespace lexaro::skinbuild {

QImage logoPicture();
// Row n (1..7) of the help: 1 sound level, 2 history, 3 upper level,
// 4 help, 5 context topics, 6 program options, 7 exit.
QImage helpPicture(int row);

}  // namespace lexaro::skinbuild
