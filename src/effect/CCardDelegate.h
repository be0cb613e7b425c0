// What a card widget's owner hears: releases on the card, and long taps, which the owner may take over.
#pragma once

class CCard;

class CCardDelegate {
public:
    virtual void callbackReleaseCCard(CCard* card) {}
    // True when the owner handled the long tap (the detail scene then does not open).
    virtual bool callbackLongTapCCard(CCard* card) { return false; }

protected:
    ~CCardDelegate() = default;
};
