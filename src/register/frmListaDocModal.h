#pragma once

#include "core/listwindow.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace ado {
class Recordset;
}

// The modal pick list of documents: one text line per document of the
// SELECT its opener hands over (FATT_ID, TIPO, FATT_NUM, DATA_FATT and
// CONTO_ID), narrowed to one accounting year, with a search that moves the
// selection. A line picked with a double click or Enter is looked up again
// from its text; its FATT_ID goes into the hidden txtIDdoc and the window
// hides itself, which ends its modal display. Closed without a choice,
// txtIDdoc stays empty.
class frmListaDocModal : public QWidget, public ListWindow {
    Q_OBJECT
public:
    explicit frmListaDocModal(QWidget* parent = nullptr);
    ~frmListaDocModal() override;

    // The opener's SELECT; setting it fills the year box and the list.
    QString StringSql() const { return sql_; }
    void setStringSql(const QString& sql);
    void setSqlString(const QString& sql) override { setStringSql(sql); }

    void CaricaDati();
    void FillListbox(ado::Recordset& rs);
    void FillCombo(ado::Recordset& rs);
    void FiltraPerAnno();
    // direction 0 forwards, any other value backwards.
    void Cerca(int direction);
    void Restituisci();

    QLabel* Label3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QListWidget* List1 = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdIndietro = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdAvanti = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbAnnoContabile = nullptr;
    QGroupBox* frHide = nullptr;
    QLineEdit* txtIDdoc = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();

    QString sql_;
    bool anniPronti_ = false;
};
