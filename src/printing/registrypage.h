#pragma once

#include "printing/printpage.h"
#include "reports/printoptions.h"

#include <QObject>
#include <array>

class ArchiveChoice;
class CodeField;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class frmStampe;

namespace core { class NumberBox; }

// The registry reports of the "Archivi & Tabelle" tab ("Scheda anagrafica",
// "Elenco anagrafiche", "Rubrica"): the holder, the registry categories, the
// payment terms and the contact type, each report with its own of them.
class RegistryPage : public QObject, public PrintPage {
public:
    RegistryPage(frmStampe& dialog);

    QString family() const override { return QStringLiteral("anag"); }
    // The registry card.
    void visualizza() override;
    QString stampa() override;
    // Report 3, 4 or 5 of the archives group, its set-up anew.
    void showReport(int report) override;
    void presetParty(const PartyPrintPreset& preset) override;
    // Payment terms picked in their list, also into a locked box.
    void InserisciModPag(long id) override;

    // The record of the family "anag" from the page's controls.
    TypeStampaAnag RiempiType() const;
    // "**Tutti**" and the contact types, "**Tutti**" alone without any.
    void FillComboTipo();
    // After every change of a category: one stays ticked.
    void cckCategoria_Click(int index);

    QGroupBox* frCategoriaAnag = nullptr;
    std::array<QCheckBox*, 5> cckCategoria{};   // client, supplier, carrier, staff, other
    QGroupBox* frModPag = nullptr;
    core::NumberBox* txtModPag_ID = nullptr;
    QPushButton* CmdCercaModPag = nullptr;
    QLineEdit* txtModPag_Descrizione = nullptr;
    QGroupBox* frTipoContatto = nullptr;
    QComboBox* cbTipo = nullptr;

private:
    void TabIndexArchiviAnagrafica();

    frmStampe& dialog_;
    ArchiveChoice& choice_;
    CodeField* terms_ = nullptr;
};
