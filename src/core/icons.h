#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace widgets {
class ImageList;
class Toolbar;
}

// The program's icon library: the folder "icons" of the resource folder,
// with one folder per class of icon, "<size>x<depth code>" (depth code 4 for
// 16 colours, 16 for 256 colours), holding "<number>.png". An icon is known
// by its key, "#" and its number; every number belongs to one class.
namespace modEnumResIcons {

// The class the next load takes: size in pixels (16, 24, 32, 48) and depth
// code (4, 16, 24, 32). Callers set both before each load.
extern short IconSize;
extern short IconDepth;

// The picture of the icon with key ("#41") in the class (size, depth); a
// null picture when the library has no such icon in that class.
QPixmap GetPictureRes(const QString& key, short size, short depth);

// Adds the icon numbered name ("41") of the class to the image list of the
// latest load, under its key "#41". A key already in the list is reported
// and the icon skipped.
void LoadIconRes(const QString& name, short size, short depth);

} // namespace modEnumResIcons

namespace ModToolBar {

// Loads every icon of the class (IconSize, IconDepth) into il, in ascending
// order of number, and binds il to tb when il then holds any image. With
// clear, il is emptied first. A missing library shows "Libreria icone non
// valida." and leaves il and tb as they were.
void GetIconsFromLibrary(widgets::ImageList* il, widgets::Toolbar* tb, bool clear);

} // namespace ModToolBar

namespace ModFileRes {

// A picture of the program's own resources: type "CUSTOM" holds the payment
// states' GIF pictures, ids 96 to 107. A null picture, after the error
// report, when there is no such resource.
QPixmap LoadResPicture(int id, const QString& type);

} // namespace ModFileRes

namespace core {

// The picture drawn for a window (the main window's background, the
// information page's picture), kept as "pictures/<window name>.png" among
// the resources; a null picture when it is missing.
QPixmap windowPicture(const QString& window);

// The program's own icon: its windows' title bars, the information window.
QPixmap programIcon();

// An icon whose picture is the PNG file's, read when the icon is first drawn or
// asked for a picture: the icons of the menus, which a menu shows only once
// it drops down, cost the start nothing. A file that cannot be read draws
// nothing.
QIcon iconOnFirstUse(const QString& file);

} // namespace core
