#pragma once

#include "core/documentdialog.h"
#include "core/attachments.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace widgets {
class ImageList;
class Toolbar;
class TreeView;
}

// The files attached to one saved incoming document, in a tree under the
// document: opened with the desktop by a double click or Enter, a new one
// copied in, one deleted after a question. Shown modal by the main window on
// the document's FATT_ID; the tree is read again whenever the window comes to
// the front, so files added or removed meanwhile show up.
class frmFileAllegati : public QWidget, public DocumentDialog {
public:
    explicit frmFileAllegati(QWidget* parent = nullptr);
    ~frmFileAllegati() override;

    long DocID() const { return docId_; }
    void setIDdoc(long fattId) override;

    void RiempiTreeView();
    void Apri();
    void Nuovo();
    void Elimina();

    // Where the document's files are, as the last refresh found it.
    const std::optional<incoming::AttachmentPlace>& luogo() const { return place_; }

    QLabel* Label1 = nullptr;
    widgets::TreeView* tvwFile = nullptr;
    widgets::Toolbar* Toolbar1 = nullptr;
    widgets::ImageList* ImageList1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool askForFolder();
    QString selectedFile() const;

    long docId_ = 0;
    std::optional<incoming::AttachmentPlace> place_;
};
