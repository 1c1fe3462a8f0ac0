#pragma once

class QDialog;

// Opens `dialog` window-modal and waits for it in a local event loop. False
// when the dialog was destroyed meanwhile (its parent took it along); the
// caller must not touch it then.
bool runWindowModal(QDialog* dialog);
