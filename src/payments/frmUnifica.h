#pragma once

#include "payments/instalmentchoice.h"

class QLabel;

// The merge of one instalment into another of the same document: the grid
// offers the instalments of the same document and movement, in the same
// class of kinds and paid state, not locked; Ok answers the selected one.
class frmUnifica : public InstalmentChoice {
    Q_OBJECT
public:
    explicit frmUnifica(QWidget* parent = nullptr);

    void setIDdoc(long fattId) override { docId_ = fattId; }
    void setMov(const QString& movement) override { mov_ = movement; }
    // Writing the source last fills the dialog.
    void setIDpag(long pagId) override;
    long rataScelta() override;

    void ImpostaDati();

    QLabel* Label1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label5 = nullptr;

private:
    void buildControls();

    long docId_ = 0;
    QString mov_;
    long pagId_ = 0;
};
