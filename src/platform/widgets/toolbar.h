#pragma once

#include "imagelist.h"

#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

class QAction;
class QMenu;

namespace widgets {

class Toolbar;

// The styles of a toolbar button, numbered as the program numbers them.
enum class ButtonStyle {
    Default = 0,
    Check = 1,
    ButtonGroup = 2,   // adjacent group buttons: pressing one releases the others
    Separator = 3,
    Placeholder = 4,   // an empty space of a given width that a window fills
    DropDown = 5,      // a button with a menu of its own
};

// One entry of a drop-down button's menu.
class ButtonMenu {
public:
    ButtonMenu(QString key, QAction* action);

    const QString& key() const { return key_; }
    QString text() const;
    void setText(const QString& text);
    bool enabled() const;
    void setEnabled(bool enabled);
    bool visible() const;
    void setVisible(bool visible);
    QVariant tag;

    QAction* action() const { return action_; }

private:
    QString key_;
    QAction* action_;
};

// A toolbar button. Its Qt face (a tool button, a separator or an empty
// space) is rebuilt by the toolbar when the style changes.
class Button {
public:
    Button(Toolbar& owner, QString key);
    ~Button();

    int index() const;
    const QString& key() const { return key_; }

    ButtonStyle style() const { return style_; }
    void setStyle(ButtonStyle style);

    const QString& toolTipText() const { return toolTip_; }
    void setToolTipText(const QString& text);
    // Kept for the program, which sets it to the tooltip; nothing shows it.
    QString description;
    QVariant tag;

    const ImageRef& image() const { return image_; }
    void setImage(const ImageRef& image);

    bool value() const { return value_; }     // pressed (check and group buttons)
    void setValue(bool pressed);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // Width in twips; only placeholders take it.
    int width() const { return widthTwips_; }
    void setWidth(int twips);

    // Drop-down menu entries (index 0 appends).
    ButtonMenu& addMenu(int index, const QString& key, const QString& text);
    ButtonMenu& addMenu(const QString& key, const QString& text) { return addMenu(0, key, text); }
    ButtonMenu& buttonMenu(int index) const { return menus_.at(index); }
    ButtonMenu& buttonMenu(const QString& key) const { return menus_.at(key); }
    int buttonMenuCount() const { return menus_.count(); }

    // The Qt face: the tool button (null for separators and placeholders) and,
    // for a placeholder, the empty space that a window puts its control into.
    QToolButton* toolButton() const { return toolButton_; }
    QWidget* placeholder() const { return placeholder_; }
    QAction* action() const { return action_; }

private:
    friend class Toolbar;
    void rebuild();
    void refreshFace();
    void refreshIcon();

    Toolbar& owner_;
    QString key_;
    ButtonStyle style_ = ButtonStyle::Default;
    QString toolTip_;
    ImageRef image_;
    bool value_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    int widthTwips_ = 0;
    KeyedList<ButtonMenu> menus_;
    QMenu* menu_ = nullptr;
    QPointer<QToolButton> toolButton_;
    QPointer<QWidget> placeholder_;
    QAction* action_ = nullptr;
};

// A toolbar whose buttons have keys, tooltips and pictures from an image
// list; windows dispatch on the key of the clicked button or menu entry.
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);
    ~Toolbar() override;

    // Buttons are created enabled, visible and without caption (index 0 appends).
    Button& addButton(int index, const QString& key, ButtonStyle style = ButtonStyle::Default,
                      const ImageRef& image = {});
    Button& addButton(const QString& key = {}, ButtonStyle style = ButtonStyle::Default,
                      const ImageRef& image = {})
    {
        return addButton(0, key, style, image);
    }
    Button& button(int index) const { return buttons_.at(index); }
    Button& button(const QString& key) const { return buttons_.at(key); }
    int buttonCount() const { return buttons_.count(); }
    int indexOf(const Button* button) const { return buttons_.indexOf(button); }
    void removeButton(int index);
    void clearButtons();

    // The image list the buttons take their pictures from; it also sets the
    // button size. Null unbinds it.
    ImageList* imageList() const { return imageList_; }
    void setImageList(ImageList* list);

signals:
    void ButtonClick(const QString& key);
    void ButtonMenuClick(const QString& buttonKey, const QString& menuKey);

private:
    friend class Button;
    QAction* actionAfter(const Button& button) const;
    void clicked(Button& button);
    void releaseGroupNeighbours(const Button& button);
    void refreshIcons();

    KeyedList<Button> buttons_;
    QPointer<ImageList> imageList_;
    QMetaObject::Connection imageListChanged_;
};

} // namespace widgets
