#pragma once
// The program's own icon, drawn here (a stone pile on a weighbridge
// platform), for every window of the program: the application's icon, which
// a window without an icon of its own shows.
class QIcon;

namespace ProgramIcon {

QIcon icon();
// Makes it the application's icon (every window's, unless it has its own).
void apply();

} // namespace ProgramIcon
