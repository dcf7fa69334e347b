#pragma once

#include "core/documentdialog.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The trash of an outgoing document: the document chosen in the register
// and the documents linked to it, each with a tick box, all ticked; the
// ticked ones go to the trash together, their editors closed first, and the
// numbering series they ended take their next number back.
class frmEliminaDoc : public QWidget, public DocumentDialog {
    Q_OBJECT
public:
    explicit frmEliminaDoc(QWidget* parent = nullptr);

    long IDdoc() const { return idDoc_; }
    void setIDdoc(long fattId) override;

    void CaricaDati();
    void CaricaDocColl();
    // A linked credit note left unticked while the document itself is ticked.
    bool ControllaNote() const;
    void CestinaDoc();

    QLabel* Label1 = nullptr;
    QTreeWidget* tvwDocumenti = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdOk_Click();
    // The ticked documents, the chosen one first.
    std::vector<long> spuntati() const;
    QString routine(const char* member) const;

    long idDoc_ = 0;
};
