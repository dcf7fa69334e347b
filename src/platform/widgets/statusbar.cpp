/*
 * Each panel is a plain object holding its settings, paired with a child label that draws them.
 * Setters that change a panel's look push it to the label through refresh(), while those that
 * change widths or visibility go to relayout(), which rebuilds the whole row from the panels'
 * settings. A timer runs tick(), which writes the date or time into the text of the clock panels.
 * Mouse events travel the other way, from a label to the bar's signals.
 */
#include "statusbar.h"
#include "twips.h"

#include "platform/vb/date.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace widgets {

namespace {

Qt::Alignment qtAlignment(PanelAlignment alignment)
{
    switch (alignment) {
    case PanelAlignment::Center: return Qt::AlignCenter;
    case PanelAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

// ---- Panel -------------------------------------------------------------

Panel::Panel(StatusBar& owner, QString key) : owner_(owner), key_(std::move(key)) {}

int Panel::index() const { return owner_.indexOf(this); }

// On a date or time panel this text lasts only until the next tick() replaces it.
void Panel::setText(const QString& text) { text_ = text; refresh(); }
void Panel::setPicture(const QPixmap& picture) { picture_ = picture; refresh(); }
void Panel::setToolTipText(const QString& text) { toolTip_ = text; refresh(); }
void Panel::setAlignment(PanelAlignment alignment) { alignment_ = alignment; refresh(); }

void Panel::setStyle(PanelStyle style)
{
    style_ = style;
    // Fills in the clock text at once instead of up to a second later. Going back to Text keeps
    // the last date or time as the panel's text until setText() is called.
    owner_.tick();
    refresh();
}

void Panel::setVisible(bool visible)
{
    visible_ = visible;
    owner_.relayout();
}

int Panel::width() const
{
    // A panel that sizes itself reports the width it was given on screen.
    if (autoSize_ != PanelAutoSize::None && label_ && label_->isVisible())
        return toTwips(label_->width());
    // Reached by self-sizing panels too while their label is hidden, so before the bar shows they
    // report the stored width.
    return widthTwips_;
}

void Panel::setWidth(int twips)
{
    widthTwips_ = twips;
    owner_.relayout();
}

void Panel::setMinWidth(int twips)
{
    minWidthTwips_ = twips;
    owner_.relayout();
}

void Panel::setAutoSize(PanelAutoSize autoSize)
{
    autoSize_ = autoSize;
    owner_.relayout();
}

void Panel::setBevel(PanelBevel bevel)
{
    bevel_ = bevel;
    refresh();
}

void Panel::refresh()
{
    if (!label_)
        return;
    label_->setBevel(bevel_);
    label_->setToolTip(toolTip_);
    label_->display(picture_, text_, qtAlignment(alignment_));
    // Only in this mode does the width depend on what the label shows. relayout() never calls
    // refresh(), so the two cannot loop.
    if (autoSize_ == PanelAutoSize::Contents)
        owner_.relayout();
}

// ---- PanelLabel ----------------------------------------------------------

PanelLabel::PanelLabel(widgets::Panel& panel, QWidget* parent)
    : QFrame(parent), panel_(panel), picture_(new QLabel(this)), text_(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(3);
    layout->addWidget(picture_);
    layout->addWidget(text_, 1);
    picture_->hide();
}

QString PanelLabel::shownText() const { return text_->text(); }

void PanelLabel::display(const QPixmap& picture, const QString& text, Qt::Alignment alignment)
{
    picture_->setPixmap(picture);
    // A hidden label takes neither width nor spacing, so a panel without a picture starts with its
    // text.
    picture_->setVisible(!picture.isNull());
    // Panel texts are plain; an "&" is shown as it is.
    text_->setTextFormat(Qt::PlainText);
    text_->setText(text);
    text_->setAlignment(alignment);
}

void PanelLabel::setBevel(PanelBevel bevel)
{
    switch (bevel) {
    case PanelBevel::None: setFrameStyle(QFrame::NoFrame); break;
    case PanelBevel::Inset: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case PanelBevel::Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
}

void PanelLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt keeps sending the release to the widget that was pressed, so the position is tested:
    // pressing here and letting go elsewhere is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit panel_.owner_.PanelClick(panel_);
    QFrame::mouseReleaseEvent(event);
}

void PanelLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit panel_.owner_.PanelDblClick(panel_);
    QFrame::mouseDoubleClickEvent(event);
}

// ---- StatusBar -----------------------------------------------------------

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)), simple_(new QLabel(this)), clock_(new QTimer(this))
{
    layout_->setContentsMargins(1, 1, 1, 1);
    layout_->setSpacing(2);
    simple_->setTextFormat(Qt::PlainText);
    simple_->hide();
    connect(clock_, &QTimer::timeout, this, &StatusBar::tick);
    clock_->start(1000);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

StatusBar::~StatusBar() = default;

Panel& StatusBar::addPanel(int index, const QString& key, const QString& text, PanelStyle style,
                           const QPixmap& picture)
{
    Panel& panel = panels_.insert(index, std::make_unique<Panel>(*this, key));
    // The fields are set directly, since the setters would refresh or lay out at each step. The
    // label must exist before tick() and refresh(), which have nothing to draw on without it.
    panel.text_ = text;
    panel.style_ = style;
    panel.picture_ = picture;
    panel.label_ = new PanelLabel(panel, this);
    tick();
    panel.refresh();
    relayout();
    return panel;
}

void StatusBar::removePanel(int index)
{
    auto panel = panels_.take(index);
    delete panel->label_;
    relayout();
}

void StatusBar::clearPanels()
{
    // The labels are children of the bar and the panels hold only a QPointer to them, so dropping
    // the panels alone would leave the labels behind. They go first because each keeps a reference
    // to its panel.
    for (const auto& panel : panels_)
        delete panel->label_;
    panels_.clear();
    relayout();
}

void StatusBar::setStyle(StatusBarStyle style)
{
    style_ = style;
    relayout();
}

QString StatusBar::simpleText() const { return simple_->text(); }
void StatusBar::setSimpleText(const QString& text) { simple_->setText(text); }

void StatusBar::showEvent(QShowEvent* event)
{
    // Qt already counts the bar as visible when this event arrives, so the postponed layout is not
    // put off again.
    if (relayoutPending_)
        relayout();
    QWidget::showEvent(event);
}

// A bar that is not on screen is laid out once, when it shows, however many
// panels its window adds and sets up while building.
void StatusBar::relayout()
{
    relayoutPending_ = !isVisible();
    if (relayoutPending_)
        return;
    // Deletes the layout items and any stretch, not the labels, which stay children of the bar and
    // are added again below.
    while (layout_->count() > 0)
        delete layout_->takeAt(0);
    const bool simple = style_ == StatusBarStyle::Simple;
    simple_->setVisible(simple);
    if (simple)
        layout_->addWidget(simple_, 1);
    bool anySpring = false;
    for (const auto& panel : panels_) {
        PanelLabel* label = panel->label_;
        label->setVisible(!simple && panel->visible_);
        if (simple || !panel->visible_)
            continue;
        const int minimum = twips(panel->minWidthTwips_);
        int stretch = 0;
        switch (panel->autoSize_) {
        case PanelAutoSize::None:
            label->setMinimumWidth(0);
            label->setFixedWidth(twips(panel->widthTwips_));
            break;
        case PanelAutoSize::Spring:
            label->setMinimumWidth(minimum);
            // Lifts the maximum that setFixedWidth() left if the panel had another mode before;
            // otherwise it could not grow.
            label->setMaximumWidth(QWIDGETSIZE_MAX);
            stretch = 1;
            anySpring = true;
            break;
        case PanelAutoSize::Contents:
            label->setMinimumWidth(0);
            // With a minimum of 96 pixels, a hint of 60 gives 96 and a hint of 130 gives 130.
            label->setFixedWidth(std::max(minimum, label->sizeHint().width()));
            break;
        }
        layout_->addWidget(label, stretch);
    }
    // With no spring panel to absorb the spare width, an empty stretch at the end keeps the panels
    // packed to the left.
    if (!simple && !anySpring)
        layout_->addStretch(1);
}

void StatusBar::tick()
{
    // The program's clock, so that tests that fix "now" see it here too.
    const QDateTime now = vb::Now().toQDateTime();
    for (const auto& panel : panels_) {
        if (panel->style_ == PanelStyle::Date)
            panel->text_ = now.toString(QStringLiteral("dd/MM/yyyy"));
        else if (panel->style_ == PanelStyle::Time)
            panel->text_ = now.toString(QStringLiteral("HH:mm"));
        else
            continue;
        // May call relayout() for a panel sized to its contents; that reads the panel list but
        // does not change it, so this loop stays valid.
        panel->refresh();
    }
}

} // namespace widgets
