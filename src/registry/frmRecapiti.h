#pragma once

#include "core/addresspicker.h"
#include "core/numberboxes.h"
#include "core/pickprotocol.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;

namespace ado {
class Recordset;
}

namespace widgets {
class ListView;
class Toolbar;
}

// The address picker: the addresses of one party in a list, one of which
// the user confirms for a document. The opener sets IDanag (which loads the
// list, or says there is nothing to choose and closes the picker), shows it
// modally and reads the answer: its hidden Text1 holds "ok" when the user
// confirmed, and txtRec_ID the chosen address's REC_ID.
class frmRecapiti : public QWidget, public PickTaker, public AddressPicker {
    Q_OBJECT
public:
    explicit frmRecapiti(QWidget* parent = nullptr);
    ~frmRecapiti() override;

    long IDanag() const { return idAnag_; }
    void setIDanag(long id);
    // The opener's name for IDanag.
    void setAnaID(long anaId) override { setIDanag(anaId); }

    void CaricaDatiRs();
    static void CaricaListViewDaRs(widgets::ListView* list, ado::Recordset& rs);
    static void ImpostaColonneListView(widgets::ListView* list, bool autoWidth);
    // Confirms the highlighted address (Enter, double click, "Inserisci").
    // The picker itself takes no address from another picker: the pick
    // protocol's InserisciIndirizzo(recId) stays visible and answers as for
    // any window that does not support it.
    void InserisciIndirizzo();
    using PickTaker::InserisciIndirizzo;
    void ImpostaRecapito(long step);

    std::optional<long> recapitoConfermato() const override;

    // The picker closed itself for want of addresses: it is not to be shown.
    bool chiuso() const { return chiuso_; }

    widgets::Toolbar* Toolbar1 = nullptr;
    widgets::ListView* lswRecapiti = nullptr;
    QGroupBox* frHide = nullptr;
    core::NumberBox* txtRec_ID = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Toolbar1_ButtonClick(const QString& key);

    long idAnag_ = 0;
    bool chiuso_ = false;
};
