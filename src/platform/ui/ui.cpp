#include "platform/ui/ui.h"

#include "platform/ui/desktopui.h"

namespace ui {

namespace {
Ui* installed = nullptr;
}

QList<int> answersOf(int style)
{
    switch (style & 0x7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int iconOf(int style)
{
    return style & 0x70;
}

int defaultAnswerOf(int style)
{
    const QList<int> answers = answersOf(style);
    const int index = (style & 0x300) >> 8;
    // The old box fell back to the first button when the default named a
    // button that the style does not have.
    return index < answers.size() ? answers[index] : answers.first();
}

Ui& current()
{
    if (installed)
        return *installed;
    static DesktopUi desktop;
    return desktop;
}

void setCurrent(Ui* ui)
{
    installed = ui;
}

} // namespace ui
