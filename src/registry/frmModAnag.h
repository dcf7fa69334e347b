#pragma once

#include "core/altkeys.h"
#include "core/datachanges.h"
#include "core/numberboxes.h"
#include "core/partyshown.h"
#include "core/pickprotocol.h"
#include "core/recordwindow.h"
#include "core/registryeditorwindow.h"
#include "core/rowcommands.h"
#include "registry/entrysave.h"
#include "registry/griglierecapiti.h"

#include <QString>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace widgets {
class FlexGrid;
}

// The registry entry editor: one party with its own fields, categories,
// payment terms and discount, its addresses with their contacts, its own
// contacts and the products it deals in. Everything the user changes stays in
// the window (the grids mark their changed rows) until Salva writes it all in
// one transaction and the window closes; a refused or failed save keeps the
// window open with the user's input.
class frmModAnag : public QWidget,
                   public RecordWindow,
                   public RowCommands,
                   public RegistryEditorWindow,
                   public PickTaker,
                   public PartyShown,
                   public core::HeldData {
    Q_OBJECT
public:
    explicit frmModAnag(QWidget* parent = nullptr);
    ~frmModAnag() override;

    // The party: 0 for a new one. Setting it loads the window.
    long IDanag() const { return idAnag_; }
    void setIDanag(long id);
    // The caption of the category box a new party starts with, from the
    // registry list's word ("Clienti" -> "Cliente" ...); set before IDanag.
    QString Categoria() const { return categoria_; }
    void setCategoria(const QString& word);

    void CaricaDati();
    void CaricaDatiAnag();
    void ModRec(bool show);
    void ModRubr(bool show);
    void cckCategoria_Click(int index);
    void ApriFramePreferenze();
    void ApriFrameRecapiti() override;
    void ApriFrameRubrica();
    void ApriFrameProdotti() override;
    void ImpostaMenuPannello() override;
    void ImpostaFrame();
    void FillListTipoRecapito();

    // Commands of the main window and of the keys.
    void Modifica() override;
    void Salva() override;
    void Annulla() override;
    void Inserisci() override;
    void Elimina() override;

    // The address and contact sub-editors.
    void FillRec(bool fromGrid);
    void FillRubr(bool fromGrid);
    void FillComboTipo(QComboBox* combo);
    void InsRec();
    void InsRubr();
    void OkRec() override;
    void OkRubr() override;
    void AnnullaRec() override;
    void AnnullaRubr() override;

    // The grid of addresses and contacts.
    void VisRecapiti() override;
    void VisRubrica();
    int CercaRigaRec(int row) override;
    int CercaRigaC(int row) override;
    int CercaPrimaRigaVis(int row);
    long ContaRecFatturazione(const QString& kind);
    bool TrovaRecFatturazione();

    void ImpostaCampi();
    void GeneraID() override;
    void ModificaID() override;
    Luogo luogoRecapito() const override;
    bool PreparaRecapito(bool modifica) override;
    bool PreparaContatto(bool nuovo) override;
    void PreparaProdotti() override;
    void CtrlPiva();
    void CtrlCodFisc();

    // Values picked in other windows.
    void InserisciComune(const QString& paese, const QString& regione, const QString& provincia,
                         const QString& comune, const QString& cap) override;
    void InserisciModPag(long id) override;
    // The code of the party being edited.
    QString codiceParteMostrata() const override;

    // HeldData: the party with its addresses, contacts and products, by its
    // id; a party not yet stored is reached only by a change of the user's
    // rights or of the whole database.
    bool holds(const core::DataChange& change) const override;
    // The changes not saved are saved after the closing question (or the
    // change's own); false when the user declined or the save refused.
    bool settle(const core::DataChange& change) override;
    // The party shown as stored now, or the window closed when it is gone.
    void reload(const core::DataChange& change) override;
    // The products its grid links the party to, stored or not yet.
    QList<core::RecordRef> pointsAt() const override;
    void InserisciProd(long id) override;

    // The panel labels.
    void VisLblPreferenze();
    void VisLblRecapiti();
    void VisLblRubrica();
    void VisLblProdotti() override;
    void SetColoriLabel(const QString& name);
    void SetColoriLabel2();

    // The products.
    void VisProdotti();
    void CaricaDatiProd();
    void NuovoProd() override;
    void EliminaProd() override;
    bool TrovaProd(long id);
    void TogliSelezioneProd();

    // The change marks: the entry's own fields, the address and the contact
    // in their sub-editors.
    bool AnagModificata = false;
    bool RecModificato = false;
    bool RubrModificato = false;
    QString OperazioneRec = QStringLiteral("vis");
    QString OperazioneRubr = QStringLiteral("vis");

    // Controls, by their designed names.
    QGroupBox* frAnag = nullptr;
    QGroupBox* frPersona = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* frHide = nullptr;
    QLineEdit* txtAlias = nullptr;
    QPushButton* cmdGeneraID = nullptr;
    QPushButton* cmdModAna_ID = nullptr;
    QLineEdit* txtRagione_sociale = nullptr;
    QLineEdit* txtCognome = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtPartita_iva = nullptr;
    QLineEdit* txtCodice_fiscale = nullptr;
    QLineEdit* txtAna_ID = nullptr;
    QLineEdit* txtRecID = nullptr;
    QLineEdit* txtRubrID = nullptr;
    QLabel* lblPreferenze = nullptr;
    QLabel* lblRecapiti = nullptr;
    QLabel* lblRubrica = nullptr;
    QLabel* lblProdotti = nullptr;
    QGroupBox* frPreferenze = nullptr;
    QCheckBox* cckCategoria[5] = {};
    core::NumberBox* txtModPag_ID = nullptr;
    QLineEdit* txtModPag_Descrizione = nullptr;
    QPushButton* CmdCercaModPag = nullptr;
    QLineEdit* txtSconto = nullptr;
    QGroupBox* frRecapiti = nullptr;
    widgets::FlexGrid* fxgRec = nullptr;
    QGroupBox* frIndirizzo = nullptr;
    QListWidget* lstTipoRec = nullptr;
    QLineEdit* txtUfficio = nullptr;
    QLineEdit* txtIndirizzo = nullptr;
    QLineEdit* txtNCivico = nullptr;
    QLineEdit* txtCap = nullptr;
    QLineEdit* txtCitta = nullptr;
    QPushButton* cmdSelectComune = nullptr;
    QLineEdit* txtProvincia = nullptr;
    QLineEdit* txtRegione = nullptr;
    QLineEdit* txtPaese = nullptr;
    QLabel* lblTitoloRec = nullptr;
    QLabel* lblInsRec = nullptr;
    QLabel* lblTornaRec = nullptr;
    QGroupBox* frTelefono = nullptr;
    QComboBox* cbTipo = nullptr;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtDescrizione = nullptr;
    QLabel* lblTitoloRubr = nullptr;
    QLabel* lblInsRubr = nullptr;
    QLabel* lblTornaRubr = nullptr;
    QGroupBox* frProdotti = nullptr;
    widgets::FlexGrid* fxgProd = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The group a field belongs to, for the focus frame.
    void cornice(QWidget* field);
    // The focus frame around a group, and the focus to its first control.
    void focusIn(QWidget* frame);
    void ApriMenuRecRubr(int button, int shift, int x, int y);
    void ApriMenuProd(int button, int shift, int x, int y);
    void buildControls();
    void buildHeader();
    void buildPreferences();
    void buildAddresses();
    void connectFields();
    void connectAltKeys();
    void mostraPannello(QLabel* active, QGroupBox* frame);
    void ImpostaMenuRecRubr(bool recEdit, bool recOk, bool rubrEdit, bool rubrOk);
    QString nomeMostrato() const;
    // Changes not saved: the entry's own fields, an address or a contact.
    bool modificata() const;
    QString domandaSalvataggio() const;
    registry::EntryFields campi() const;
    QList<registry::ProductLink> prodotti() const;
    bool controlliSalvataggio();
    void txtModPag_ID_Change();
    // True when the town is not known and the places window opened for the
    // user to choose it.
    bool txtCitta_LostFocus();
    void txtSconto_LostFocus();
    void lstTipoRec_ItemCheck(int index);
    void fxgProd_RowColChange();
    QString routine(const char* member) const;

    long idAnag_ = 0;
    QString categoria_;
    // The payment term's box as the party was loaded: a term that is gone
    // since is saved as it is.
    QString modPagCaricato_;
    bool chiusura_ = false;   // Salva asked by the closing question: the window is closing already
    std::unique_ptr<registry::GrigliaRecapiti> griglia_;
    QList<QLineEdit*> campiTesto_;   // the text boxes with the common focus handlers
    core::AltKeys altKeys_;
};
