#pragma once

#include <QComboBox>

// A combo box whose popup shows its items in a plain list view, which the
// skins' style sheets style like any other list.
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);
};
