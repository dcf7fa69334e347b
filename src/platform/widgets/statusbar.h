#pragma once

#include "keyedlist.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QTimer;

namespace widgets {

class StatusBar;
class PanelLabel;

// What a panel shows: its own text, or the date or time of the clock.
enum class PanelStyle { Text = 0, Time = 5, Date = 6 };
// None keeps Width; Spring shares the free width among the spring panels
// (never below MinWidth); Contents fits the text (never below MinWidth).
enum class PanelAutoSize { None = 0, Spring = 1, Contents = 2 };
enum class PanelAlignment { Left = 0, Center = 1, Right = 2 };
enum class PanelBevel { None = 0, Inset = 1, Raised = 2 };
enum class StatusBarStyle { Normal = 0, Simple = 1 };

// One panel of a status bar.
class Panel {
public:
    Panel(StatusBar& owner, QString key);

    int index() const;
    const QString& key() const { return key_; }

    QString text() const { return text_; }
    void setText(const QString& text);
    PanelStyle style() const { return style_; }
    void setStyle(PanelStyle style);
    const QPixmap& picture() const { return picture_; }
    void setPicture(const QPixmap& picture);   // a null pixmap removes it
    QString toolTipText() const { return toolTip_; }
    void setToolTipText(const QString& text);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // Widths in twips.
    int width() const;
    void setWidth(int twips);
    int minWidth() const { return minWidthTwips_; }
    void setMinWidth(int twips);
    PanelAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(PanelAutoSize autoSize);
    PanelAlignment alignment() const { return alignment_; }
    void setAlignment(PanelAlignment alignment);
    PanelBevel bevel() const { return bevel_; }
    void setBevel(PanelBevel bevel);
    QVariant tag;

    // The Qt face, for windows and tests that look at the shown panel.
    PanelLabel* label() const { return label_; }

private:
    friend class StatusBar;
    friend class PanelLabel;
    void refresh();

    StatusBar& owner_;
    QString key_;
    QString text_;
    PanelStyle style_ = PanelStyle::Text;
    QPixmap picture_;
    QString toolTip_;
    bool visible_ = true;
    int widthTwips_ = 1440;
    int minWidthTwips_ = 1440;
    PanelAutoSize autoSize_ = PanelAutoSize::None;
    PanelAlignment alignment_ = PanelAlignment::Left;
    PanelBevel bevel_ = PanelBevel::Inset;
    QPointer<PanelLabel> label_;
};

// A status bar of panels, or one line of text in its simple style.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    ~StatusBar() override;

    // index 0 appends.
    Panel& addPanel(int index = 0, const QString& key = {}, const QString& text = {},
                    PanelStyle style = PanelStyle::Text, const QPixmap& picture = {});
    Panel& panel(int index) const { return panels_.at(index); }
    Panel& panel(const QString& key) const { return panels_.at(key); }
    int panelCount() const { return panels_.count(); }
    int indexOf(const Panel* panel) const { return panels_.indexOf(panel); }
    void removePanel(int index);
    void clearPanels();

    StatusBarStyle style() const { return style_; }
    void setStyle(StatusBarStyle style);
    QString simpleText() const;
    void setSimpleText(const QString& text);

signals:
    void PanelClick(widgets::Panel& panel);
    void PanelDblClick(widgets::Panel& panel);

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class Panel;
    friend class PanelLabel;
    void relayout();
    void tick();

    KeyedList<Panel> panels_;
    StatusBarStyle style_ = StatusBarStyle::Normal;
    // Panels changed while the bar was not on screen: laid out when it shows.
    bool relayoutPending_ = false;
    QHBoxLayout* layout_;
    QLabel* simple_;
    QTimer* clock_;
};

// The face of one panel: its picture and text in a sunken or raised frame.
class PanelLabel : public QFrame {
    Q_OBJECT
public:
    PanelLabel(widgets::Panel& panel, QWidget* parent);
    QString shownText() const;
    void display(const QPixmap& picture, const QString& text, Qt::Alignment alignment);
    void setBevel(PanelBevel bevel);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    widgets::Panel& panel_;   // QFrame has a Panel of its own
    QLabel* picture_;
    QLabel* text_;
};

} // namespace widgets
