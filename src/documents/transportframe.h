#pragma once

#include "documents/documentsave.h"

#include <QList>
#include <QString>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace ado {
class Recordset;
}
namespace widgets {
class DatePicker;
class UpDown;
}

namespace documents {

// The transport data of a transport document in its own frame of the
// document window: the means of carriage with the carrier's code and name,
// the carriage terms, the goods' aspect, packages and weight, the start and
// pickup date pickers and the notes. Only a transport document shows it, so
// the window builds it when a document of that type is first loaded; the
// frame fills itself from the document's row and gives back its part of the
// document record. The carrier's party, its id box and the events stay with
// the window, which connects them when it builds the frame.
class TransportFrame {
public:
    // The frame and its controls, hidden, as children of window, with the
    // text boxes' limits.
    explicit TransportFrame(QWidget* window);

    // Shown in its place under the lines grid, or hidden.
    void show(bool shown);
    // A new transport document's choices: goods carried by the sender, no
    // packages, no weight, no dates.
    void setNewDefaults();
    // The frame's fields of the row rs stands on.
    void load(const ado::Recordset& rs);
    // The frame's fields of the record the save writes (the parties are the window's).
    void fill(TransportRecord& transport) const;
    // The carrier's name box shows the caption of the carrier's party.
    void showCarrier(const QString& caption);
    // Only the carrier's code box takes the carrier's name: the name box stays read-only.
    void lockCarrierName();
    // The means chosen: the carrier's boxes show only for "Vettore" (index 0).
    void showMeans(int index);

    // The groups that a click on a frame or a label moves the focus into.
    struct FocusMove {
        const char* clicked;
        QWidget* outlined;
        QWidget* into;
        const char* startAfter;   // nullptr: the clicked control itself
    };
    QList<FocusMove> focusMoves() const;

    // The controls, by their designed names.
    QGroupBox* frBolle = nullptr;
    QGroupBox* frMezzo = nullptr;
    QList<QRadioButton*> optD_Mezzo;   // 0 Vettore, 1 Cedente, 2 Cessionario
    QLineEdit* txtV_Alias = nullptr;
    QLineEdit* txtV_Ragione_Sociale = nullptr;
    QGroupBox* frPorto = nullptr;
    QList<QRadioButton*> optD_Porto;   // 0 Franco, 1 Assegnato
    QGroupBox* frAspetto = nullptr;
    QLineEdit* txtD_Aspetto = nullptr;
    QLineEdit* txtD_Colli = nullptr;
    widgets::UpDown* udD_Colli = nullptr;
    QLineEdit* txtD_Peso = nullptr;
    widgets::UpDown* udD_Peso = nullptr;
    QGroupBox* frD_Data_Trasporto = nullptr;
    widgets::DatePicker* dtpD_Data_Trasporto = nullptr;
    QGroupBox* frD_Data_Ritiro = nullptr;
    widgets::DatePicker* dtpD_Data_Ritiro = nullptr;
    QLineEdit* txtD_Annotazioni = nullptr;

private:
    void buildMeans();
    void buildCarriage();
    void buildAspect();
    void buildDates();
};

} // namespace documents
