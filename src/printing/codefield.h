#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace core { class NumberBox; }

// A code box of the print dialog with the description of its code beside it
// and a "..." button: the payment terms of the registry page, the payment
// means of the payments page. A code its box reads shows the description of
// the row with that id (none: empty); any other text empties it. Enter, a
// double click and the button open the list that picks a code.
class CodeField : public QObject {
public:
    // lookup: a SELECT of the description whose one ? takes the id.
    // openList: opens the list whose pick reaches setCode.
    CodeField(QWidget* dialog, core::NumberBox* code, QLineEdit* description, QPushButton* search, QString lookup,
              std::function<void()> openList);

    // A code picked in the list: written into the box, unless it is locked.
    void setCode(long id);
    // A code the report chosen takes, or one it cannot take: the box locked
    // and emptied, and picks into it dropped.
    void setApplies(bool applies);
    bool applies() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void codeChanged();

    QWidget* dialog_;
    core::NumberBox* code_;
    QLineEdit* description_;
    QString lookup_;
    std::function<void()> openList_;
};
