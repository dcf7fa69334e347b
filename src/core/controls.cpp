/*
 * Implements the shared behaviour of windows: field colours, key filters, lookups in lists and
 * grids, date display, popup menus and the focus frame. Most helpers run their body in
 * core::guarded and pass pointers through required, so a null raises an error inside the body
 * while the result variable declared outside it keeps its neutral value. Two things outlive a
 * call: the yellow overlay, a child of its form that DrawFrameOn fills and Cls empties, and a
 * single popup record, which ApriPopUpMenu writes, popupOwner reads and a zero-delay timer clears.
 */
#include "core/controls.h"

#include "core/errorreport.h"
#include "core/formcontrols.h"
#include "core/sqlliterals.h"
#include "platform/ui/colors.h"
#include "platform/vb/error.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QTimer>

using core::Role;

namespace {

constexpr long ObjectNotSet = 91;
constexpr long YellowFrame = ui::RGB(255, 255, 0);

template <class T>
T* required(T* object)
{
    if (!object)
        vb::raise(ObjectNotSet);
    return object;
}

// The position of a text in the result equals its row in the widget, which the lookups below rely
// on. A null would end in the last branch as an unsupported object, so callers apply required
// first.
QStringList itemsOf(const QWidget* list)
{
    QStringList items;
    if (auto* combo = qobject_cast<const QComboBox*>(list)) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    } else if (auto* box = qobject_cast<const QListWidget*>(list)) {
        for (int i = 0; i < box->count(); ++i)
            items << box->item(i)->text();
    } else {
        vb::raise(vb::ErrNo::ObjectDoesNotSupport);
    }
    return items;
}

// Positions count from 1, as in the 16-character Italian tax code: letters stand at 1 to 6, 9, 12
// and 16, and the other places take digits.
bool isLetterPosition(int position)
{
    return position <= 6 || position == 9 || position == 12 || position == 16;
}

// Tests the plain ASCII ranges, so accented letters such as "è" are refused.
bool isAsciiLetter(int code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// The yellow frame a window draws around the group of fields that has the
// focus. It lies over the whole window, lets the mouse through and holds
// one frame at a time, so a new frame wipes the one before.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* form) : QWidget(form)
    {
        setObjectName(QStringLiteral("FocusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // The overlay is not in a layout, so it watches its form to follow each resize.
        form->installEventFilter(this);
        setGeometry(form->rect());
    }

    // Looks among direct children only, so that the frame of a nested widget is not taken for this
    // form's. A new frame is owned by the form and is destroyed with it.
    static FocusFrame* of(QWidget* form)
    {
        auto* frame = form->findChild<FocusFrame*>(QStringLiteral("FocusFrame"), Qt::FindDirectChildrenOnly);
        return frame ? frame : new FocusFrame(form);
    }

    void setLines(const QList<QLine>& lines)
    {
        lines_ = lines;
        setGeometry(parentWidget()->rect());
        // Siblings created or raised since the last drawing would otherwise cover the lines.
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(ui::toQColor(YellowFrame), 2));
        painter.drawLines(lines_);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // The form must still receive its own event, so nothing is filtered out.
        return false;
    }

private:
    QList<QLine> lines_;
};

} // namespace

namespace ModGenerale {

long WindowColour()
{
    return ui::fromQColor(QApplication::palette().color(QPalette::Base));
}

long BackColor(const QWidget* control)
{
    return ui::fromQColor(control->palette().color(QPalette::Base));
}

void SetBackColor(QWidget* control, long colour)
{
    // Works on a copy of the control's current palette, so its other colours survive the change.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, ui::toQColor(colour));
    control->setPalette(palette);
}

void SelectText(QLineEdit* textBox)
{
    core::guarded(QStringLiteral("ModGenerale_SelectText"), [&] {
        required(textBox)->setSelection(0, int(textBox->text().length()));
    });
}

namespace {

// The focus colour on one field: a text box that is not locked, an enabled
// combo or list; other fields keep their colour.
void colourFocus(QWidget* control, bool active)
{
    const Role role = core::roleOf(control);
    const bool colours = (role == Role::TextBox && !core::isLocked(control))
        || ((role == Role::ComboBox || role == Role::ListBox) && core::ownEnabled(control));
    // Leaving a field gives it the window colour, not the colour it had before, because no earlier
    // colour is remembered.
    if (colours)
        SetBackColor(control, active ? ui::FocusColour : WindowColour());
}

} // namespace

void AttivaTextBox(QWidget* form, const QString& controlName, bool active)
{
    core::guarded(QStringLiteral("ModGenerale_AttivaTextBox"), [&] {
        // There is no stop at the first match: every control with this name is coloured.
        for (QWidget* control : core::controlsOf(required(form)))
            if (control->objectName() == controlName)
                colourFocus(control, active);
    });
}

void AttivaCampo(QWidget* control, bool active)
{
    core::guarded(QStringLiteral("ModGenerale_AttivaCampo"), [&] { colourFocus(required(control), active); });
}

void CtrlEnabledText(QWidget* form)
{
    core::guarded(QStringLiteral("ModGenerale_CtrlEnabledText"), [&] {
        for (QWidget* control : core::controlsOf(required(form))) {
            const Role role = core::roleOf(control);
            const bool enabled = core::ownEnabled(control);
            if (role == Role::TextBox)
                SetBackColor(control, core::isLocked(control) || !enabled ? ui::LockedColour : WindowColour());
            else if (role == Role::ComboBox)
                SetBackColor(control, enabled ? WindowColour() : ui::LockedColour);
        }
    });
}

void EnabledLockedControls(QWidget* form, bool enable)
{
    core::guarded(QStringLiteral("ModGenerale_EnabledLockedControls"), [&] {
        for (QWidget* control : core::controlsOf(required(form))) {
            switch (core::roleOf(control)) {
            case Role::TextBox:
                // Text boxes become read-only instead of disabled, so their text can still be
                // selected and copied.
                core::setLocked(control, !enable);
                break;
            case Role::DatePicker:
            case Role::CheckBox:
            case Role::UpDown:
            case Role::OptionButton:
            case Role::ComboBox:
                control->setEnabled(enable);
                break;
            case Role::CommandButton:
                // Command buttons are hidden, not greyed, when editing is off.
                control->setVisible(enable);
                break;
            default:
                break;
            }
        }
    });
}

// Returns the key to let through, or 0 to swallow it. Code 8 is Backspace. Each key is judged
// alone, without regard to the text already typed.
int OnlyNumber(int keyAscii)
{
    const bool passes = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == ','
        || keyAscii == '-' || keyAscii == '.';
    return passes ? keyAscii : 0;
}

int ActivateCapsLock(int keyAscii)
{
    // The cast below keeps 16 bits only: without this test 0x10041 would come out as "A".
    if (keyAscii < 0 || keyAscii > 0xFFFF)
        return 0;
    return QChar(char16_t(keyAscii)).toUpper().unicode();
}

int CtrlCodiceFiscale(int& keyAscii, const QLineEdit* textBox)
{
    int result = 0;
    core::guarded(QStringLiteral("ModGenerale_CtrlCodiceFiscale"), [&] {
        required(textBox);
        // A typed character replaces the selection, so its place is where the selection starts,
        // else the cursor; adding 1 makes it count from 1. With the cursor after six characters
        // the position is 7, so "8" passes and "a" gives 0.
        const int position = (textBox->hasSelectedText() ? textBox->selectionStart() : textBox->cursorPosition()) + 1;
        if (isLetterPosition(position))
            result = isAsciiLetter(keyAscii) ? QChar(char16_t(keyAscii)).toUpper().unicode() : 0;
        else
            result = (keyAscii >= '0' && keyAscii <= '9') ? keyAscii : 0;
    });
    // Done outside the guarded body, so that after a failure the caller's key is cleared as well.
    keyAscii = result;
    return result;
}

int ItemExist(const QString& value, const QWidget* list)
{
    int index = -1;
    core::guarded(QStringLiteral("ModGenerale_ItemExist"), [&] {
        // The match is exact and case-sensitive, and the first of several equal items wins;
        // indexOf itself gives -1 for none.
        index = int(itemsOf(required(list)).indexOf(value));
    });
    return index;
}

int TrovaItem(const QString& value, const QComboBox* combo, const QString& openDelimiter,
              const QString& closeDelimiter, bool noneIsMinusOne)
{
    // A caller that passes false gets 0 both for no match and for a match on the first row.
    const int notFound = noneIsMinusOne ? -1 : 0;
    int index = notFound;
    core::guarded(QStringLiteral("ModGenerale_TrovaItem"), [&] {
        // One empty delimiter is enough to compare the whole item text; otherwise only the part
        // EstraiStringa returns is compared.
        const bool wholeText = openDelimiter.isEmpty() || closeDelimiter.isEmpty();
        const QStringList items = itemsOf(required(combo));
        for (int i = 0; i < items.size(); ++i) {
            const QString key = wholeText ? items.at(i) : EstraiStringa(items.at(i), openDelimiter, closeDelimiter);
            if (key == value) {
                index = i;
                // Leaves only the lambda; the first matching index is then returned below.
                return;
            }
        }
    });
    return index;
}

bool CheckSelezionato(const QListWidget* listBox)
{
    bool selected = false;
    core::guarded(QStringLiteral("ModGenerale_CheckSelezionato"), [&] {
        selected = !required(listBox)->selectedItems().isEmpty();
    });
    return selected;
}

long faIndex(int row, int col, const widgets::FlexGrid* grid)
{
    long index = 0;
    core::guarded(QStringLiteral("ModGenerale_faIndex"), [&] {
        // Numbers the cells row by row: in a grid of 5 columns, row 2 and column 3 give 2 * 5 + 3
        // = 13.
        index = long(row) * required(grid)->cols() + col;
    });
    return index;
}

void ColorGrid(widgets::FlexGrid* grid, long oddColour, long evenColour)
{
    core::guarded(QStringLiteral("ModGenerale_ColorGrid"), [&] {
        // Read before the grid is touched, so that the selection set at the end, from column 0 to
        // the last column, falls on the row that was current on entry.
        const int remembered = required(grid)->row();
        grid->setRowBackColors(1, ui::toQColor(oddColour), ui::toQColor(evenColour));
        grid->setCol(0);
        grid->setRow(remembered);
        grid->setColSel(grid->cols() - 1);
    });
}

void SetDTPicker(widgets::DatePicker* picker, bool flag, bool blank, bool withTime)
{
    Q_UNUSED(flag)   // every caller passes True; it never changed anything
    core::guarded(QStringLiteral("ModGenerale_SetDTPicker"), [&] {
        // blank wins over withTime: a format of a single space makes the picker show nothing.
        QString format = QStringLiteral("dd/MM/yyyy");
        if (blank)
            format = QStringLiteral(" ");
        else if (withTime)
            format = QStringLiteral("dd/MM/yyyy   HH:mm:ss");
        required(picker)->setCustomFormat(format);
    });
}

void ImpostaDTPicker(widgets::DatePicker* picker, vb::Date value)
{
    core::guarded(QStringLiteral("ModGenerale_ImpostaDTPicker"), [&] {
        required(picker);
        // Serial 0 is the zero date. Any other value is set first and then shown in the date-only
        // format, without its time.
        if (value.serial != 0.0) {
            picker->setValue(vb::Variant(value));
            SetDTPicker(picker, true, false, false);
            return;
        }
        // Today first, so that the calendar opens on it once the user ticks
        // the picker; then no date.
        picker->setValue(vb::Variant(vb::Now()));
        picker->setValue(vb::Variant::null());
        SetDTPicker(picker, true, true, false);
    });
}

namespace {

// The popup a window opened last, and that window, while the popup is open
// and until the choice made in it has run.
struct OpenPopup {
    // Guarded pointers turn null by themselves when the menu or window is destroyed while the
    // record still names it.
    QPointer<QMenu> menu;
    QPointer<QWidget> owner;
    // Goes up by one at each opening, so that a delayed clean-up can tell whether the record is
    // still its own.
    quint64 opening = 0;
};

OpenPopup& openPopup()
{
    static OpenPopup popup;
    return popup;
}

// Whether item lies in menu or in one of its submenus.
bool inMenu(const QAction* item, const QMenu* menu)
{
    // An action can sit in several menus at once, so each holder is tried. A submenu counts only
    // when it is a widget descendant of menu.
    for (QObject* holder : item->associatedObjects())
        if (auto* within = qobject_cast<QMenu*>(holder))
            if (within == menu || menu->isAncestorOf(within))
                return true;
    return false;
}

} // namespace

void ApriPopUpMenu(QWidget* form, QMenu* menu, long x, long y, QAction* defaultMenu)
{
    core::guarded(QStringLiteral("ModGenerale_ApriPopUpMenu"), [&] {
        const QPoint at(widgets::twips(int(x)), widgets::twips(int(y)));
        required(menu)->setDefaultAction(defaultMenu);
        // Both pointers are checked before the shared record is written, so a null leaves the
        // earlier record as it was.
        required(form);
        OpenPopup& popup = openPopup();
        popup.menu = menu;
        popup.owner = form;
        const quint64 opening = ++popup.opening;
        // The item chosen is triggered after the popup hides: the owner is
        // let go once the events of that moment have run.
        QObject::connect(
            menu, &QMenu::aboutToHide, menu,
            [opening] {
                QTimer::singleShot(0, [opening] {
                    OpenPopup& open = openPopup();
                    // If popup 4 closes and its command opens popup 5 before this timer fires, the
                    // numbers differ and the new record is kept. The single-shot connection keeps
                    // a reused menu from gathering one handler per opening.
                    if (open.opening == opening) {
                        open.menu = nullptr;
                        open.owner = nullptr;
                    }
                });
            },
            Qt::SingleShotConnection);
        // popup() returns at once, without waiting for a choice, so the record and the connection
        // must be in place before it.
        menu->popup(form->mapToGlobal(at));
    });
}

QWidget* popupOwner(const QAction* item)
{
    const OpenPopup& popup = openPopup();
    // Belonging to the recorded menu is required, so an action from elsewhere gets no owner even
    // while a popup is open.
    if (!item || !popup.menu || !popup.owner || !inMenu(item, popup.menu))
        return nullptr;
    return popup.owner;
}

void DrawFrameOn(const QWidget* first, const QWidget* second, int margin, QWidget* form)
{
    core::guarded(QStringLiteral("ModGenerale_DrawFrameOn"), [&] {
        // mapTo needs form to be an ancestor of both widgets; it brings their corners into the
        // form's coordinates, which the overlay shares.
        const QRect a(required(first)->mapTo(required(form), QPoint(0, 0)), first->size());
        const QRect b(required(second)->mapTo(form, QPoint(0, 0)), second->size());
        // With first at (10, 20) sized 100 x 30, second at (10, 60) sized 200 x 25 and margin 5,
        // left is 5, top 15, right 215, and both bottoms are 90.
        const int left = a.x() - margin;
        const int top = a.y() - margin;
        const int right = b.x() + b.width() + margin;
        const int bottom2 = b.y() + b.height() + margin;
        const int bottom1 = std::max(a.y() + a.height(), b.y() + b.height()) + margin;
        FocusFrame::of(form)->setLines({QLine(left, top, right, top), QLine(left, top, left, bottom1),
                                        QLine(right, top, right, bottom2), QLine(right, bottom2, left, bottom1)});
    });
}

void Cls(QWidget* form)
{
    if (!form)
        return;
    // Looks the overlay up without creating one, so a form that never had a frame stays untouched.
    if (auto* frame = form->findChild<FocusFrame*>(QStringLiteral("FocusFrame"), Qt::FindDirectChildrenOnly))
        frame->setLines({});
}

// n counts passes over the pending events, not a length of time, and zero or less does nothing.
// Event handlers run inside this call, so the caller's state may have changed when it returns.
void Pausa(long n)
{
    for (long i = 0; i < n; ++i)
        QCoreApplication::processEvents();
}

} // namespace ModGenerale

namespace ModComuni {

void CtrlEnabledFrame(QWidget* form)
{
    core::guarded(QStringLiteral("ModComuni_CtrlEnabledFrame"), [&] {
        for (QWidget* control : core::controlsOf(required(form))) {
            // Only controls whose direct parent is a frame are handled; one inside a further
            // container within the frame is skipped.
            QWidget* frame = control->parentWidget();
            if (core::roleOf(frame) != Role::Frame)
                continue;
            const bool enabled = core::ownEnabled(frame);
            const Role role = core::roleOf(control);
            if (role == Role::TextBox)
                ModGenerale::SetBackColor(control, enabled ? ModGenerale::WindowColour() : ui::LockedColour);
            else if (role == Role::CheckBox)
                control->setEnabled(enabled);
        }
    });
}

} // namespace ModComuni

namespace ModCombo {

long GetFontDialogUnits(QWidget* form)
{
    long units = 0;
    core::guarded(QStringLiteral("ModCombo_GetFontDialogUnits"), [&] {
        static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // Integer division over the 52 letters drops the remainder: an advance of 399 pixels gives
        // 7.
        units = required(form)->fontMetrics().horizontalAdvance(alphabet) / 52;
    });
    return units;
}

void SetWidthComboList(QWidget* form, QComboBox* combo)
{
    core::guarded(QStringLiteral("ModCombo_SetWidthComboList"), [&] {
        qsizetype longest = 0;
        for (int i = 0; i < required(combo)->count(); ++i)
            longest = std::max(longest, combo->itemText(i).length());
        // A width no larger than the combo leaves the list as wide as the combo.
        const long width = (long(longest) - 2) * GetFontDialogUnits(form);
        combo->view()->setMinimumWidth(int(std::max(0L, width)));
    });
}

} // namespace ModCombo
