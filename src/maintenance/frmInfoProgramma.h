#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// The modal window "Informazioni sul programma": the program's title, its
// ownership notice and version, and links that open the information files
// installed with it (Licenza.txt, Garanzia.txt, Leggimi.txt; Versione.txt
// with Ctrl+V only) with the desktop.
class frmInfoProgramma : public QWidget {
    Q_OBJECT
public:
    explicit frmInfoProgramma(QWidget* parent = nullptr);
    ~frmInfoProgramma() override;

    // The folder of the information files, with a final "/".
    QString infoFolder() const { return infoFolder_; }

    // The program's version as "major.minor.revision", without leading zeros.
    static QString versionText();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label14 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    bool Form_KeyUp(const QKeyEvent* key);
    void openInfoFile(const QString& name);

    QString infoFolder_;
};
