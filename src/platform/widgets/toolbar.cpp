/*
 * Keeps a button's state (style, tooltip, picture, pressed, width) in plain fields and copies it
 * onto the Qt action and widget that show it. Setters change a field and refresh the face; a style
 * that needs another kind of face goes through rebuild. Clicks come back through Toolbar::clicked,
 * which settles the pressed state before ButtonClick goes out with the key. A button has to be in
 * the toolbar's list before its face is built, because its place is worked out from its neighbours
 * there. List positions count from 1.
 */
#include "toolbar.h"
#include "twips.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace widgets {

namespace {

bool isPressable(ButtonStyle style)
{
    return style == ButtonStyle::Check || style == ButtonStyle::ButtonGroup;
}

// The kind of Qt face a style needs; a style change within one kind only
// reconfigures the face.
enum class Face { Tool, Separator, Space };

// Default, Check, ButtonGroup and DropDown share one kind, so going from Check to DropDown keeps
// the same tool button.
Face faceOf(ButtonStyle style)
{
    switch (style) {
    case ButtonStyle::Separator: return Face::Separator;
    case ButtonStyle::Placeholder: return Face::Space;
    default: return Face::Tool;
    }
}
} // namespace

// ---- ButtonMenu --------------------------------------------------------

ButtonMenu::ButtonMenu(QString key, QAction* action) : key_(std::move(key)), action_(action) {}

QString ButtonMenu::text() const { return action_->text(); }
void ButtonMenu::setText(const QString& text) { action_->setText(text); }
bool ButtonMenu::enabled() const { return action_->isEnabled(); }
void ButtonMenu::setEnabled(bool enabled) { action_->setEnabled(enabled); }
bool ButtonMenu::visible() const { return action_->isVisible(); }
void ButtonMenu::setVisible(bool visible) { action_->setVisible(visible); }

// ---- Button ------------------------------------------------------------

Button::Button(Toolbar& owner, QString key) : owner_(owner), key_(std::move(key)) {}

Button::~Button()
{
    // The action owns the face widget; the menu owns its entries' actions.
    delete action_;
    delete menu_;
}

int Button::index() const
{
    return owner_.indexOf(this);
}

void Button::setStyle(ButtonStyle style)
{
    // Compared before style_ is overwritten; afterwards both sides would be the same and the face
    // would never be rebuilt.
    const bool newFace = faceOf(style) != faceOf(style_);
    style_ = style;
    if (!isPressable(style_))
        value_ = false;
    if (newFace)
        rebuild();
    else
        refreshFace();
}

void Button::setToolTipText(const QString& text)
{
    toolTip_ = text;
    refreshFace();
}

void Button::setImage(const ImageRef& image)
{
    image.resolve(owner_.imageList());   // a missing picture is refused here, as before
    image_ = image;
    refreshIcon();
}

void Button::setValue(bool pressed)
{
    value_ = pressed && isPressable(style_);
    if (value_ && style_ == ButtonStyle::ButtonGroup)
        owner_.releaseGroupNeighbours(*this);
    refreshFace();
}

void Button::setEnabled(bool enabled)
{
    enabled_ = enabled;
    refreshFace();
}

void Button::setVisible(bool visible)
{
    visible_ = visible;
    refreshFace();
}

void Button::setWidth(int twips)
{
    widthTwips_ = twips;
    refreshFace();
}

ButtonMenu& Button::addMenu(int index, const QString& key, const QString& text)
{
    // The menu has no parent, so the destructor deletes it, and with it the actions and their
    // connections that capture this button.
    if (!menu_)
        menu_ = new QMenu;
    auto* action = new QAction(text, menu_);
    ButtonMenu& entry = menus_.insert(index, std::make_unique<ButtonMenu>(key, action));
    const int position = menus_.indexOf(&entry);
    // If the new entry is number 2 of 4, it goes before the action of entry 3; as number 4 it gets
    // null, which makes insertAction append.
    QAction* before = position < menus_.count() ? menus_.at(position + 1).action() : nullptr;
    menu_->insertAction(before, action);
    QObject::connect(action, &QAction::triggered, &owner_, [this, key] {
        emit owner_.ButtonMenuClick(key_, key);
    });
    refreshFace();
    return entry;
}

void Button::rebuild()
{
    QAction* before = owner_.actionAfter(*this);
    QAction* old = action_;
    toolButton_ = nullptr;
    placeholder_ = nullptr;
    switch (faceOf(style_)) {
    case Face::Separator:
        action_ = owner_.insertSeparator(before);
        break;
    case Face::Space:
        placeholder_ = new QWidget;
        action_ = owner_.insertWidget(before, placeholder_);
        break;
    case Face::Tool:
        toolButton_ = new QToolButton;
        toolButton_->setAutoRaise(true);
        toolButton_->setObjectName(key_);
        QObject::connect(toolButton_, &QToolButton::clicked, &owner_, [this] { owner_.clicked(*this); });
        action_ = owner_.insertWidget(before, toolButton_);
        break;
    }
    if (old) {
        owner_.removeAction(old);
        delete old;
    }
    refreshFace();
    refreshIcon();
}

void Button::refreshFace()
{
    if (!action_)
        return;
    action_->setVisible(visible_);
    if (placeholder_)
        placeholder_->setFixedWidth(twips(widthTwips_));
    if (!toolButton_)
        return;
    toolButton_->setToolTip(toolTip_);
    toolButton_->setEnabled(enabled_);
    // Checkable has to come first, since Qt ignores setChecked on a button that is not checkable.
    // setChecked doesn't emit clicked, so no ButtonClick follows from here.
    toolButton_->setCheckable(isPressable(style_));
    toolButton_->setChecked(value_);
    const bool dropDown = style_ == ButtonStyle::DropDown;
    toolButton_->setMenu(dropDown ? menu_ : nullptr);
    toolButton_->setPopupMode(dropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

void Button::refreshIcon()
{
    if (toolButton_)
        toolButton_->setIcon(image_.resolveOrNone(owner_.imageList()));
}

// ---- Toolbar -----------------------------------------------------------

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

Toolbar::~Toolbar()
{
    clearButtons();
}

Button& Toolbar::addButton(int index, const QString& key, ButtonStyle style, const ImageRef& image)
{
    // A picture refused by an exception stops here, before the button is in the list.
    image.resolve(imageList_);
    Button& button = buttons_.insert(index, std::make_unique<Button>(*this, key));
    // The fields are set directly: setStyle would treat Default to Check as the same kind of face
    // and build none.
    button.style_ = style;
    button.image_ = image;
    button.rebuild();
    return button;
}

void Toolbar::removeButton(int index)
{
    buttons_.take(index);
}

void Toolbar::clearButtons()
{
    buttons_.clear();
}

void Toolbar::setImageList(ImageList* list)
{
    disconnect(imageListChanged_);
    imageList_ = list;
    if (list)
        imageListChanged_ = connect(list, &ImageList::changed, this, &Toolbar::refreshIcons);
    refreshIcons();
}

// Looks past the button for the nearest one that has an action, so a button with no face yet is
// skipped. Null means nothing follows, and Qt then appends.
QAction* Toolbar::actionAfter(const Button& button) const
{
    for (int i = buttons_.indexOf(&button) + 1; i <= buttons_.count(); ++i) {
        if (QAction* action = buttons_.at(i).action_)
            return action;
    }
    return nullptr;
}

void Toolbar::clicked(Button& button)
{
    // Qt has toggled a checkable button before it emits clicked, so its new state is copied here.
    if (button.style_ == ButtonStyle::Check)
        button.value_ = button.toolButton_->isChecked();
    if (button.style_ == ButtonStyle::ButtonGroup) {
        // A pressed group button stays pressed when clicked again.
        button.value_ = true;
        releaseGroupNeighbours(button);
        // Clicking a pressed group button has made Qt release it; this presses it again.
        button.refreshFace();
    }
    emit ButtonClick(button.key());
}

// Walks outwards from the button until a neighbour of another style or the end of the list. With
// group buttons at 1, 2 and 4 and a separator at 3, pressing 2 releases 1 and leaves 4 alone.
void Toolbar::releaseGroupNeighbours(const Button& button)
{
    const int at = buttons_.indexOf(&button);
    auto release = [this](int i) {
        Button& other = buttons_.at(i);
        if (other.style_ != ButtonStyle::ButtonGroup)
            return false;
        other.value_ = false;
        other.refreshFace();
        return true;
    };
    for (int i = at - 1; i >= 1 && release(i); --i) {}
    for (int i = at + 1; i <= buttons_.count() && release(i); ++i) {}
}

void Toolbar::refreshIcons()
{
    if (imageList_ && !imageList_->imageSize().isEmpty())
        setIconSize(imageList_->imageSize());
    for (const auto& button : buttons_)
        button->refreshIcon();
}

} // namespace widgets
