#pragma once

#include "core/altkeys.h"
#include "platform/ui/colors.h"

#include <QObject>
#include <QList>
#include <QString>
#include <functional>

class QKeyEvent;
class QLabel;
class QWidget;

// The row of tab-like labels over the pages of a window (the settings
// window, the database utility window): one page is visible at a time, right
// under the first label. A label's text colour tells its state, and it is the
// only record of which page is visible: purple for the visible page, white
// under the mouse pointer, grey otherwise. A click on a label, or Alt with
// the label's letter, runs the window's own procedure for that page, which
// calls show().
namespace core {

class PageTabs : public QObject {
public:
    static constexpr long CurrentColour = ui::RGB(128, 0, 128);
    static constexpr long HoveredColour = ui::RGB(255, 255, 255);
    static constexpr long NormalColour = ui::RGB(128, 128, 128);

    explicit PageTabs(QObject* parent = nullptr);

    // A label, its page, the letter that shows it with Alt, and the window's
    // procedure that shows it. The first label added is the one pages are
    // placed under.
    void add(QLabel* label, QWidget* page, int altKey, std::function<void()> select);
    // The label that turns grey when the mouse is over the visible page's
    // label: the row always shows one label in grey besides the purple one.
    void setHoverPartner(QLabel* current, QLabel* partner);
    // Moving the mouse over area takes the hover colour off the labels.
    void watchBackground(QWidget* area);

    // Makes label's page the visible one: its label purple, any other purple
    // label grey, the page moved under the first label and shown, the other
    // pages hidden.
    void show(QLabel* label);
    // The hover colour for the label with caption (no change for an unknown
    // caption), and taking it off every label.
    void hover(const QString& caption);
    void clearHover();

    // Alt (and no other modifier) with a page's letter: runs that page's
    // procedure. True when the key was one of them.
    bool keyUp(const QKeyEvent* key);

    // True for the press of a page's key: the window swallows it, so that
    // the box with the focus does not take its letter.
    bool isPageKey(const QKeyEvent* key);

    static long colourOf(const QLabel* label);
    static void setColour(QLabel* label, long colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab {
        QLabel* label;
        QWidget* page;
        std::function<void()> select;
        QLabel* hoverPartner = nullptr;
    };

    void placeUnderFirst(QWidget* page) const;
    Tab* tabOf(const QObject* label);
    QList<Tab> tabs_;
    AltKeys keys_;
    QList<QWidget*> backgrounds_;
};

} // namespace core
