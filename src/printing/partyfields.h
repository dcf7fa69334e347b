#pragma once

#include "core/numberboxes.h"
#include "core/parties.h"

#include <QObject>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The party fields of the print dialog: the holder ("Intestatario:") and the
// carrier ("Vettore:"), each a code box, a "..." button opening the registry
// list, a caption of the party chosen and a hidden id box. Typing a code
// looks the party up; an id (typed code, pick from the list) loads the party
// with its billing (holder) or carrier address and sets code and caption.
class PartyFields : public QObject {
public:
    // The two parties, as the functions below name them.
    static constexpr int Holder = 0;
    static constexpr int Carrier = 1;

    // Builds the frames on dialog. direction tells the list the holder's
    // double-click opens: 0 outgoing (clients), 1 incoming (suppliers), -1
    // none chosen (every party).
    PartyFields(QWidget* dialog, std::function<int()> direction);

    // Both id boxes emptied: no party chosen; the code boxes keep their text.
    void clearIds();
    // The holder's frame with the carrier's line under it (1020 twips high),
    // or without it (600): the hidden line moves up inside the frame, so
    // that fitting the dialog to its texts does not grow the frame for it.
    void showCarrier(bool shown);
    // The party a list or a filter names, by its id (as text) and the code
    // it shows: the party loaded when it exists. A party gone from the
    // registry keeps the code its documents carry (code, when they carry
    // it), with the caption saying it is gone, so that a print covers what
    // the list shows; so does a code no party has any longer, named without
    // an id, that documents carry.
    void presetParty(int which, const QString& id, const QString& code);
    // A party picked in the registry list: it goes to the code box (or its
    // button) that last had the focus, unless that box is locked.
    void InserisciAnag(long anaId);

    // A party that the report chosen takes, or one it cannot take: its code
    // box locked and emptied, so that it names no party and a pick into it
    // is dropped.
    void setApplies(int which, bool applies);
    bool applies(int which) const;

    long holderId() const;
    long carrierId() const;
    const documents::TypeAnag& holder() const { return records_[0]; }
    const documents::TypeAnag& carrier() const { return records_[1]; }

    QGroupBox* frIntest = nullptr;
    QLabel* lblIntestatario = nullptr;
    QLineEdit* txtAlias = nullptr;
    std::array<QPushButton*, 2> CmdCercaAnag{};
    QLineEdit* txtIntestatario = nullptr;
    QGroupBox* frVettore = nullptr;
    QLabel* lblVettore = nullptr;
    QLineEdit* txtV_Alias = nullptr;
    QLineEdit* txtVettore = nullptr;
    QGroupBox* frHide = nullptr;
    core::NumberBox* txtAna_ID = nullptr;
    core::NumberBox* txtV_Ana_ID = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Party {
        QLineEdit* code;
        core::NumberBox* id;
        QLineEdit* caption;
        long addressKind;
    };
    void codeChanged(int which);
    void idChanged(int which);
    void openList(int which, bool fromButton);
    void clearRecord(int which);

    QWidget* dialog_;
    std::function<int()> direction_;
    std::array<Party, 2> parties_{};
    std::array<documents::TypeAnag, 2> records_{};
};
