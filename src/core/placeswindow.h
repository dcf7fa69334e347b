#pragma once

#include "core/windowmembers.h"

// The places window frmComuni (countries, regions, provinces and
// municipalities), as the main window and its popup command it. A level is
// "Paese", "Regione", "Provincia" or "Comune".
class PlacesWindow {
public:
    virtual ~PlacesWindow() = default;

    // Select that place in the window; set in this order.
    virtual void setPaese(const QString& code) { (void)code; windowmembers::missing(); }
    virtual void setRegione(const QString& code) { (void)code; windowmembers::missing(); }
    virtual void setProvincia(const QString& code) { (void)code; windowmembers::missing(); }
    virtual void setComune(const QString& name) { (void)name; windowmembers::missing(); }

    // True when the request (operation "ins" or "mod") cannot go on, after
    // telling the user.
    virtual bool CtrlDatiIns(const QString& level, const QString& operation)
    {
        (void)level;
        (void)operation;
        windowmembers::missing();
    }
    // Opens the place editor for level, to insert or edit.
    virtual void ApriModComuni(const QString& level, const QString& operation)
    {
        (void)level;
        (void)operation;
        windowmembers::missing();
    }
    // Deletes the selected place of level, after asking.
    virtual void Elimina(const QString& level) { (void)level; windowmembers::missing(); }
};

// The list of the places found by a search, frmTrovaComuni: the level
// searched ("paese", "regione", "provincia", "comune"), set before its
// SqlString (ListWindow).
class PlaceSearchList {
public:
    virtual ~PlaceSearchList() = default;
    virtual void setLuogo(const QString& level) { (void)level; windowmembers::missing(); }
};
