#pragma once

class QWidget;

namespace widgets {

// The look every window of the program shares: the back colour, labels,
// check boxes, option buttons and frame captions in the text colour, the
// command buttons' colour, the program's font, and the fields: the one with
// the focus in pale yellow, read-only or disabled ones in grey. A window
// applies it once after building its controls; the field colours then follow
// the focus and the locked state by themselves.
class Look {
public:
    static void apply(QWidget* window);
    // A frame whose captions and boxes only show figures the program works
    // out: it takes neither the focus nor keys (it is disabled), yet they are
    // drawn in their normal text colours, the boxes as read-only fields,
    // never greyed out like controls that do not apply.
    static void showFiguresOnly(QWidget* frame);
};

} // namespace widgets
