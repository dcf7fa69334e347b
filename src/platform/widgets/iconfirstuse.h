#pragma once

#include <QIcon>

#include <functional>

namespace widgets {

// An icon that make() gives when the icon is first drawn or asked for a
// picture or its sizes, and that then answers as that icon would, in every
// mode (a disabled item's picture is greyed the same way). It never counts
// as null: a picture it cannot make draws nothing.
QIcon iconOnFirstUse(std::function<QIcon()> make);

} // namespace widgets
