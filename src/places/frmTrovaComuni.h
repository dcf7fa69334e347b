#pragma once

#include "core/listwindow.h"
#include "core/placeswindow.h"

#include <QWidget>

namespace widgets {
class ImageList;
class ListView;
class Toolbar;
}

// The places found by the start of their name, one row each with its codes;
// the row chosen brings the places window to that place (opening it when it
// is not open). The opener sets Luogo ("paese", "regione", "provincia" or
// "comune"), then StringSql (or the query with its bound values), which lists
// the rows, and shows it modally.
class frmTrovaComuni : public QWidget, public ListWindow, public PlaceSearchList {
    Q_OBJECT
public:
    explicit frmTrovaComuni(QWidget* parent = nullptr);
    ~frmTrovaComuni() override;

    QString Luogo() const { return luogo_; }
    void setLuogo(const QString& level) override { luogo_ = level; }
    QString StringSql() const { return sql_; }
    void setSqlString(const QString& sql) override;
    void caricaQuery(const QString& sql, std::vector<vb::Variant> valori) override;

    void CaricaDati();
    // Chooses the selected row; with none the window stays as it is.
    void Scegli();

    widgets::Toolbar* Toolbar1 = nullptr;
    widgets::ImageList* imlToolbarIcons = nullptr;
    widgets::ListView* lswTrova = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void intestazioni();
    void Toolbar1_ButtonClick(const QString& key);

    QString luogo_;
    QString sql_;
    std::vector<vb::Variant> valori_;   // bound to the ? of sql_, in order
};
