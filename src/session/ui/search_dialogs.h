#pragma once

#include <QDialog>

#include "session/logic/search_state.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace orv::session {

// The find dialog "Buscar texto": the text with its history, the options and
// the direction. It shows the fields it is given and hands back what the user
// accepted; the search itself is the session window's.
class TFrmBuscarTexto : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmBuscarTexto(QWidget* parent);

    void setFields(const SearchDialogFields& fields);
    SearchDialogFields fields() const;

    void accept() override;

  protected:
    // The replace dialog adds its replacement field.
    TFrmBuscarTexto(QWidget* parent, bool withReplacement);

  private:
    void build(bool withReplacement);

    QComboBox* searchText_ = nullptr;
    QComboBox* replaceText_ = nullptr;
    QCheckBox* caseSensitive_ = nullptr;
    QCheckBox* wholeWords_ = nullptr;
    QCheckBox* fromCursor_ = nullptr;
    QCheckBox* selectedOnly_ = nullptr;
    QRadioButton* forwards_ = nullptr;
    QRadioButton* backwards_ = nullptr;
};

// The replace dialog "Reemplazar texto": the find dialog with "Reemplazar
// por:". It keeps its position in the settings file.
class TFrmReemplazarTexto : public TFrmBuscarTexto {
    Q_OBJECT
  public:
    explicit TFrmReemplazarTexto(QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    // On a screen: the stored position when there is one that still fits,
    // else centred over the session window.
    void placeOnScreen(bool positionStored);

    bool geometryLoaded_ = false;
};

}  // namespace orv::session
