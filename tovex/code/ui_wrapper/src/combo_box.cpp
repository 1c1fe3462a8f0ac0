/*
 * Replaces the popup's view with a QListView, parented to the box.
 */
#include "combo_box.h"

#include <QListView>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setView(new QListView(this));
}
