#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace widgets {

// Two small arrow buttons that step a whole number between Min and Max,
// written into the text box beside them (the buddy) when it is synchronised.
// A number typed into the buddy is where the next step starts from.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    int min() const { return min_; }
    void setMin(int min);
    int max() const { return max_; }
    void setMax(int max);
    int increment() const { return increment_; }
    void setIncrement(int increment) { increment_ = increment; }
    int value() const { return value_; }
    void setValue(int value);   // outside Min..Max raises 380

    void setBuddy(QLineEdit* buddy, bool synchronise = true);

    // What an arrow makes of the synchronised buddy's text when the window
    // reads that text by a rule of its own: the text after one step in
    // direction (+1 the up arrow, -1 the down arrow), or nothing when the
    // rule refuses the text (the stepper has said why): the text stays and
    // the arrow's click is not signalled. Without one, a whole number typed
    // is where the step starts from.
    using Stepper = std::function<std::optional<QString>(const QString& text, int direction)>;
    void setStepper(Stepper stepper) { stepper_ = std::move(stepper); }

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void change();
    void upClick();
    void downClick();

private:
    bool step(int direction);
    int startValue() const;

    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* buddy_ = nullptr;
    bool synchronise_ = false;
    int min_ = 0;
    int max_ = 10;
    int increment_ = 1;
    int value_ = 0;
    Stepper stepper_;
};

} // namespace widgets
