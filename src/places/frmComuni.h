#pragma once

#include "core/FinestraElenco.h"
#include "core/placeswindow.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class frmModComuni;

// The places window: the countries, the regions of the country chosen, the
// provinces of the region chosen (three cascading combos) and the
// municipalities of the province chosen with their postal codes (the grid).
// Choosing an entry refills the levels below it. Other windows bring it to a
// place through Paese, Regione, Provincia and Comune, set in that order; a
// confirmed grid row goes to the registry editor's address underneath. From
// here places of every level are created, changed (in frmModComuni) and
// deleted with the places below them.
//
// Each combo entry reads "NOME (CODE)"; the code also rides on the entry as
// its data, so a name holding brackets keeps its code.
class frmComuni : public FinestraElenco, public PlacesWindow {
    Q_OBJECT
public:
    explicit frmComuni(QWidget* parent = nullptr);
    ~frmComuni() override;

    // Refills a level ("PA" countries, "R" regions, "P" provinces, "C" the
    // grid) and, through the selection, every level below it; key is the code
    // to select, for the grid the start of a municipality's name.
    void RiempiCombo(const QString& level, const QString& key);
    // Looks a place up by the start of its code (a municipality by the start
    // of its name) and brings the combos and the grid to it. level: "PAESE",
    // "REGIONE", "PROVINCIA" or "COMUNE".
    void CercaLuogo(const QString& value, const QString& level);

    QString Paese() const { return paese_; }
    QString Regione() const { return regione_; }
    QString Provincia() const { return provincia_; }
    QString Comune() const { return comune_; }
    void setPaese(const QString& code) override;
    void setRegione(const QString& code) override;
    void setProvincia(const QString& code) override;
    void setComune(const QString& name) override;

    bool CtrlDatiIns(const QString& level, const QString& operation) override;
    void ApriModComuni(const QString& level, const QString& operation) override;
    using FinestraElenco::Elimina;
    void Elimina(const QString& level) override;
    // Deletes the selected place of level with every place below it.
    void EliminaRecord(const QString& level);
    // The place editor saved value (a code, or a municipality's name) of
    // level "PA", "R", "P" or "C".
    void fModComuni_ModComuni(const QString& value, const QString& level);

    void Ricarica();
    // The level menu of "Nuovo", "Modifica", "Elimina" or "Trova", under
    // its toolbar button.
    void ApriMenu(const QString& key);
    // The right-click menu "Comuni" at x, y (twips of the window).
    void ApriPopUp(int button, double x, double y);

    // The window is refilling or looking a place up; it does not close then.
    bool occupata() const { return occupata_ > 0; }

    // The code of a combo's selected entry; empty when it has none.
    static QString codice(const QComboBox* combo);

    QGroupBox* frPaese = nullptr;
    QComboBox* cmbPaese = nullptr;
    QComboBox* cmbRegione = nullptr;
    QComboBox* cmbProvincia = nullptr;

protected:
    bool toolbarIstanza(const QString& key) override;
    void emettiScelta(QWidget* taker) override;
    FinestraScheda* creaEditor() override;
    void primaAttivazione() override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Occupata;

    void costruisciCombo();
    void comboScelto(QComboBox* combo);
    // Fills combo from the rows of a level's table (NOME and its code field)
    // without selecting anything; false when there were none.
    bool riempi(QComboBox* combo, const QString& word, const QString& sql, std::vector<vb::Variant> values);
    // Selects the entry of combo with code, the first when none has it.
    void seleziona(QComboBox* combo, const QString& code);
    void posizionaSuNome(const QString& name);
    void fxg_MouseUpPlaces(int button, int x, int y);
    QString nomeVoce(const QComboBox* combo) const;
    bool elementoScelto(const QString& level, bool nameToo) const;

    QString paese_;
    QString regione_;
    QString provincia_;
    QString comune_;
    int occupata_ = 0;
};
