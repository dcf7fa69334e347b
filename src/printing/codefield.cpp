/*
 * Keeps a code box, its description and the list that picks codes in step. A change of the box's
 * text, whether typed or made by setCode or setApplies, runs codeChanged, which looks the
 * description up again; the two setters never touch the description themselves. The box's
 * read-only flag is the only record of whether the code applies. Keys, double clicks and focus
 * arrive through an event filter on the box.
 */
#include "printing/codefield.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/numberboxes.h"
#include "core/query.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

CodeField::CodeField(QWidget* dialog, core::NumberBox* code, QLineEdit* description, QPushButton* search, QString lookup,
                     std::function<void()> openList)
    : QObject(code), dialog_(dialog), code_(code), description_(description), lookup_(std::move(lookup)),
      openList_(std::move(openList))
{
    description_->setReadOnly(true);
    connect(code_, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    connect(search, &QPushButton::clicked, this, [this] { openList_(); });
    code_->installEventFilter(this);
}

void CodeField::setCode(long id)
{
    if (applies())
        code_->setText(QString::number(id));
}

void CodeField::setApplies(bool applies)
{
    code_->setReadOnly(!applies);
    // Clearing the text also runs codeChanged, which empties the description.
    if (!applies)
        code_->clear();
}

bool CodeField::applies() const
{
    return !code_->isReadOnly();
}

void CodeField::codeChanged()
{
    const QString routine = QStringLiteral("frmStampe_%1_Change").arg(code_->objectName());
    // Emptied before anything can fail, so an unreadable code or a failed lookup never leaves the
    // former code's description standing.
    description_->clear();
    // Only a code its box reads can be an id ("1.000" is 1000): "1,5" or
    // "-" find nothing.
    const std::optional<double> code = code_->value();
    if (!code)
        return;
    const auto id = static_cast<long long>(*code);
    core::guarded(routine, [&] {
        const vb::Variant text = core::valueBound(lookup_, {vb::Variant(static_cast<long long>(id))});
        description_->setText(text.isEmpty() || text.isNull() ? QString() : text.toString());
    });
}

bool CodeField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != code_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        openList_();
        // The event stops here: the double click does not go on to select a word in the box, nor
        // does Enter below travel on to the dialog.
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openList_();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        ModGenerale::AttivaTextBox(dialog_, code_->objectName(), true);
        ModGenerale::SelectText(code_);
        break;
    case QEvent::FocusOut:
        ModGenerale::AttivaTextBox(dialog_, code_->objectName(), false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
