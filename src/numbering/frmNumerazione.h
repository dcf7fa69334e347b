#pragma once

#include "core/datachanges.h"
#include "core/documentdialog.h"
#include "core/numberingtool.h"
#include "numbering/numberingrules.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The numbering tool: one modal window that repairs the numbering of
// outgoing documents of one type, year and account. Its mode (Operazione)
// decides what it lists and does: "riempi" fills free numbers with empty
// documents, "cambia" gives a document another free number of its account,
// "sposta" moves it to a free number of another account, "cestino" restores
// trashed documents or deletes them for good. The main window sets the mode,
// then the document it works on (IDdoc), which fills the window.
//
// Each list line keeps what it stands for (document id, number, dates) as
// data of its own; its text is only shown.
class frmNumerazione : public QWidget, public NumberingTool, public DocumentDialog {
    Q_OBJECT
public:
    explicit frmNumerazione(QWidget* parent = nullptr);
    ~frmNumerazione() override;

    void setOperazione(const QString& operation) override { operazione_ = operation; }
    QString Operazione() const { return operazione_; }
    // The document the tool opens on (0 for none): its type, year and
    // account are chosen, and in "cambia" and "sposta" it is ticked alone.
    void setIDdoc(long fattId) override;
    long IDdoc() const { return idDoc_; }

    // Rebuilds the layout and the lists for the mode and the boxes shown.
    void CaricaDati();
    // Carries out the mode's operation on the ticked lines.
    void Esegui();

    QFrame* Frame3 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* cmbTipoDoc = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbAnno = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbContoDoc = nullptr;
    QListWidget* lstDoc = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbContoNum = nullptr;
    QListWidget* lstNum = nullptr;
    QFrame* frOpzioni = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* cckMsg = nullptr;
    QCheckBox* cckProblemi = nullptr;
    QPushButton* CmdAnnulla = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* cmdElim = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void CaricaForm();
    void riempiConti(QComboBox* combo);
    void layoutUnaColonna(bool cestino);
    void layoutDueColonne();
    void CaricaNumDispo(QListWidget* list, const QString& conto);
    void CaricaDocValidi();
    void CaricaCestino();
    void SoloUnCheck(QListWidget* list, QListWidgetItem* item);
    void comboScelto();
    void annoScelto();
    void CmdOk_Click();
    void cmdElim_Click();

    numbering::Chiave chiave(const QString& conto) const;
    QString tipoNome() const;
    bool messaggi() const;
    bool chiedi(const QString& domanda) const;
    void lineaRiempi(QListWidgetItem* item);
    void lineaCambia(QListWidgetItem* item, QListWidgetItem* target, bool sposta);
    void lineaCestino(QListWidgetItem* item, bool ripristina);
    // The change of one document, under the tool's title, for the windows
    // that hold it.
    core::DataChange cambio(long id) const;
    // Whether document id still belongs to the numbering (an open window's
    // save may have moved it); false, after saying so, when it does not.
    bool ancoraNellaNumerazione(long id, const numbering::Chiave& numerazione) const;

    QString operazione_;
    long idDoc_ = 0;
    bool ricaricaAttiva_ = true;
    bool controlloSingolo_ = false;
};
