/*
 * Keeps a code, a hidden id, a caption and a loaded record in step for each of two parties. The id
 * box is the hub: a typed code, a pick or a preset writes it, and idChanged then loads the party
 * and writes code and caption back. These writes fire the same signals again, so the handlers call
 * one another until a text no longer changes. parties_ and records_ share one index, 0 for the
 * holder and 1 for the carrier.
 */
#include "printing/partyfields.h"

#include "core/captionbox.h"
#include "core/controls.h"
#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/numberboxes.h"
#include "core/pickers.h"
#include "core/query.h"
#include "platform/ui/colors.h"
#include "platform/widgets/twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using core::make;

namespace {

const QString kTuttiLePersone = QStringLiteral("**Tutti**");

QLineEdit* captionBox(QWidget* parent, const QString& name, int left, int top, int width)
{
    QLineEdit* box = core::textBox(parent, name, left, top, width);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    ModGenerale::SetBackColor(box, ui::RGB(224, 224, 224));
    return box;
}

} // namespace

PartyFields::PartyFields(QWidget* dialog, std::function<int()> direction)
    : QObject(dialog), dialog_(dialog), direction_(std::move(direction))
{
    frIntest = make<QGroupBox>(dialog, QStringLiteral("frIntest"), {}, 265, 5885, 6165, 1020);
    lblIntestatario = core::label(frIntest, QStringLiteral("Label6"), QStringLiteral("Intestatario:"), 120, 180);
    txtAlias = core::textBox(frIntest, QStringLiteral("txtAlias"), 1200, 120, 1300);
    CmdCercaAnag[0] = make<QPushButton>(frIntest, QStringLiteral("CmdCercaAnag"), QStringLiteral("..."), 2530, 120, 350, 300);
    txtIntestatario = captionBox(frIntest, QStringLiteral("txtIntestatario"), 2950, 120, 3100);
    frVettore = make<QGroupBox>(frIntest, QStringLiteral("frVettore"), {}, 0, 500, 6165, 480);
    lblVettore = core::label(frVettore, QStringLiteral("Label7"), QStringLiteral("Vettore:"), 120, 120);
    txtV_Alias = core::textBox(frVettore, QStringLiteral("txtV_Alias"), 1200, 60, 1300);
    CmdCercaAnag[1] = make<QPushButton>(frVettore, QStringLiteral("CmdCercaAnag"), QStringLiteral("..."), 2530, 60, 350, 300);
    txtVettore = captionBox(frVettore, QStringLiteral("txtVettore"), 2950, 60, 3100);
    frHide = make<QGroupBox>(dialog, QStringLiteral("frHide"), {}, 0, 0, 100, 100);
    frHide->hide();
    txtAna_ID = core::numberBox(frHide, QStringLiteral("txtAna_ID"), core::NumberRule::code(QStringLiteral("Intestatario")),
                                0, 0, 100);
    txtV_Ana_ID = core::numberBox(frHide, QStringLiteral("txtV_Ana_ID"), core::NumberRule::code(QStringLiteral("Vettore")),
                                  0, 0, 100);

    // Set before the signals are connected, so that no look-up runs while parties_ still holds
    // null pointers.
    txtAna_ID->setText(QStringLiteral("0"));
    txtV_Ana_ID->setText(QStringLiteral("0"));
    parties_ = {Party{txtAlias, txtAna_ID, txtIntestatario, 2}, Party{txtV_Alias, txtV_Ana_ID, txtVettore, 4}};
    for (int which = 0; which < 2; ++which) {
        const Party& party = parties_[std::size_t(which)];
        // The handlers take which by value: the loop variable is gone by the time they run.
        connect(party.code, &QLineEdit::textChanged, this, [this, which] { codeChanged(which); });
        connect(party.id, &QLineEdit::textChanged, this, [this, which] { idChanged(which); });
        connect(CmdCercaAnag[std::size_t(which)], &QPushButton::clicked, this, [this, which] { openList(which, true); });
        party.code->installEventFilter(this);
        core::showFromStart(party.code);
    }
}

void PartyFields::clearIds()
{
    // Emptying a box runs idChanged, which drops the record and the caption and leaves 0 in the
    // box.
    txtAna_ID->clear();
    txtV_Ana_ID->clear();
}

void PartyFields::showCarrier(bool shown)
{
    // With the carrier shown, its line takes 500 to 980 of the frame's 1020 twips; hidden, it lies
    // at 0 to 480, inside the 600.
    frVettore->move(0, widgets::twips(shown ? 500 : 0));
    frVettore->setVisible(shown);
    frIntest->resize(frIntest->width(), widgets::twips(shown ? 1020 : 600));
}

void PartyFields::setApplies(int which, bool applies)
{
    const Party& party = parties_[std::size_t(which)];
    // Locked before it is emptied, so that idChanged refuses an id that arrives from here on.
    // Unlocking brings back no earlier party: the box stays empty until a code or an id is set.
    party.code->setReadOnly(!applies);
    if (applies)
        return;
    // Through the code's handler: the record, the id and the caption emptied.
    party.code->clear();
    // A code that was empty already fires no signal when cleared, so the id is put to 0 here as
    // well.
    party.id->setText(QStringLiteral("0"));
}

bool PartyFields::applies(int which) const
{
    // The lock on the code box is the state itself; no separate flag has to be kept in step with
    // it.
    return !parties_[std::size_t(which)].code->isReadOnly();
}

long PartyFields::holderId() const
{
    return txtAna_ID->wholeValue();
}

long PartyFields::carrierId() const
{
    return txtV_Ana_ID->wholeValue();
}

void PartyFields::clearRecord(int which)
{
    records_[std::size_t(which)] = documents::TypeAnag();
}

// A code typed: the party with exactly that code, or none.
void PartyFields::codeChanged(int which)
{
    const Party& party = parties_[std::size_t(which)];
    core::guarded(which == 0 ? QStringLiteral("frmStampe_txtAlias_Change") : QStringLiteral("frmStampe_txtV_Alias_Change"),
                  [&] {
                      const QString code = party.code->text();
                      if (code.isEmpty()) {
                          clearRecord(which);
                          party.id->setText(QStringLiteral("0"));
                          // Shown here and not left to idChanged: when the id is 0 already,
                          // setting 0 fires no signal, and the caption of a party that is gone
                          // would stay.
                          core::showCaption(party.caption, documents::partyCaption(records_[std::size_t(which)], true));
                          return;
                      }
                      const std::optional<long> id = documents::partyIdOfCode(code);
                      // An unknown code empties the id instead of setting 0. Over an id of 0 that
                      // still counts as a change, so idChanged runs, clears the record and caption
                      // and puts the 0 back. The code stays as typed.
                      party.id->setText(id ? QString::number(*id) : QString());
                  });
}

// An id set: the party loaded with its address, its code and caption shown.
void PartyFields::idChanged(int which)
{
    const Party& party = parties_[std::size_t(which)];
    core::guarded(which == 0 ? QStringLiteral("frmStampe_txtAna_ID_Change") : QStringLiteral("frmStampe_txtV_Ana_ID_Change"),
                  [&] {
                      const QString text = party.id->text();
                      const std::optional<double> typed = party.id->value();
                      if (!typed) {
                          // This setText runs the handler again with 0, and that inner call does
                          // the clearing below.
                          party.id->setText(QStringLiteral("0"));
                          return;
                      }
                      const double value = *typed;
                      // A reference, not a copy: the nested handler calls write to this same
                      // record.
                      documents::TypeAnag& record = records_[std::size_t(which)];
                      // A locked box names no party, whoever sets its id.
                      if (value < 1 || party.code->isReadOnly()) {
                          // An id of -3 is replaced by 0, which runs the handler once more; there
                          // 0 is set over 0, no signal fires and the chain ends.
                          clearRecord(which);
                          party.id->setText(QStringLiteral("0"));
                          core::showCaption(party.caption, documents::partyCaption(record, true));
                          return;
                      }
                      const std::optional<documents::TypeAnag> found =
                          documents::partyWithAddress(long(value), party.addressKind);
                      if (!found) {
                          // A party deleted since a list, a filter or a preset
                          // named it: its documents keep their copy of its
                          // code, and so does the box (the code it holds when
                          // they carry that one), so that the print covers
                          // them, as the lists do; the caption says the party
                          // is gone. The code's own handler is kept out: the
                          // code names no party to look up.
                          const QStringList codes = documents::partyCodesInDocuments(
                              long(value), which == Holder ? documents::PartyKind::Holder : documents::PartyKind::Carrier);
                          // Read before the box is rewritten: the code held wins over the first
                          // one found in the documents, whatever its case. With no codes at all,
                          // value(0) gives an empty text.
                          const QString held = party.code->text();
                          clearRecord(which);
                          {
                              const QSignalBlocker blocker(party.code);
                              party.code->setText(codes.contains(held, Qt::CaseInsensitive) ? held : codes.value(0));
                          }
                          party.id->setText(QStringLiteral("0"));
                          // Has to come after the id is set to 0: that change runs idChanged
                          // again, which shows the caption of an empty record and would wipe this
                          // one.
                          core::showCaption(party.caption, documents::partyGoneCaption());
                          return;
                      }
                      record = *found;
                      // A changed text runs codeChanged. For id 7 it looks up the code just set,
                      // and when that gives 7 again the id box does not change and the chain
                      // stops.
                      party.code->setText(record.ALIAS);
                      core::showCaption(party.caption, documents::partyCaption(record, true));
                      // An id of 7.5 loads party 7 and is then rewritten as 7; the pass this
                      // starts finds the text equal and leaves it.
                      if (long(value) != record.ANA_ID || text != QString::number(record.ANA_ID))
                          party.id->setText(QString::number(record.ANA_ID));
                  });
}

// The carrier gets the same list from the button and from the box. For the holder the button lists
// every party, while a double-click or Enter in the box follows the direction.
void PartyFields::openList(int which, bool fromButton)
{
    core::guarded(QStringLiteral("frmStampe_CmdCercaAnag_Click"), [&] {
        if (which == 1) {
            core::pickers().CaricaAnag(dialog_, QStringLiteral("V_"));
            return;
        }
        if (fromButton) {
            core::pickers().CaricaAnag(dialog_, kTuttiLePersone);
            return;
        }
        // Asked at the moment of opening, so that the list follows the current choice; without a
        // direction function it counts as none chosen.
        const int direction = direction_ ? direction_() : -1;
        core::pickers().CaricaAnag(dialog_, direction == 1 ? QStringLiteral("F_") : direction == 0 ? QString() : kTuttiLePersone);
    });
}

void PartyFields::presetParty(int which, const QString& id, const QString& code)
{
    const Party& party = parties_[std::size_t(which)];
    // The code first: the id's look-up keeps it for a party gone since.
    party.code->setText(code);
    // For a gone party the code's own look-up has left 0 here, so this id is a change and runs
    // idChanged, which finds the code still in the box.
    party.id->setText(id);
    // Named by its code alone (a list told already that its party is gone):
    // gone when no party has the code and documents carry it.
    const QString kind = which == Holder ? documents::PartyKind::Holder : documents::PartyKind::Carrier;
    // The tests on the boxes come first, so that the registry and the documents are asked only
    // when no id was loaded and the box still holds the code given.
    if (party.id->wholeValue() > 0 || code.isEmpty() || party.code->text() != code
        || documents::partyIdOfCode(code) || !documents::documentsCarryPartyCode(code, kind))
        return;
    core::showCaption(party.caption, documents::partyGoneCaption());
}

void PartyFields::InserisciAnag(long anaId)
{
    core::guarded(QStringLiteral("frmStampe_InserisciAnag"), [&] {
        if (!dialog_->isVisible())
            return;
        // focusWidget gives the child that last had the focus even while the list's window is the
        // active one, so the pick finds the box it was opened from.
        const QWidget* focus = dialog_->focusWidget();
        for (int which = 0; which < 2; ++which) {
            const Party& party = parties_[std::size_t(which)];
            if (focus != party.code && focus != CmdCercaAnag[std::size_t(which)])
                continue;
            // Setting the id is all a pick does; idChanged loads the party. A pick for a locked
            // box ends here without effect, and one with the focus elsewhere matches neither
            // party.
            if (!party.code->isReadOnly())
                party.id->setText(QString::number(anaId));
            return;
        }
    });
}

bool PartyFields::eventFilter(QObject* watched, QEvent* event)
{
    for (int which = 0; which < 2; ++which) {
        const Party& party = parties_[std::size_t(which)];
        if (watched != party.code)
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            openList(which, false);
            // The event stops here: the double-click does not select a word, and Enter below does
            // not go on to press a default button of the dialog.
            return true;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                openList(which, false);
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            ModGenerale::SelectText(party.code);
            ModGenerale::AttivaTextBox(dialog_, party.code->objectName(), true);
            // Focus events are passed on after this, since the line edit needs them itself for its
            // cursor.
            break;
        case QEvent::FocusOut:
            ModGenerale::AttivaTextBox(dialog_, party.code->objectName(), false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
