#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;

// Editor for an IPv4 address: four octet fields (txtIP1 to txtIP4) with dots
// between them. "." or a full three-digit octet moves on to the next field,
// Backspace in an empty field moves back.
class IPAddress : public QFrame
{
    Q_OBJECT
    // Writing replaces the stored text only: the fields stay, no signal.
    Q_PROPERTY(QString ip READ getIP WRITE setIpText)

public:
    explicit IPAddress(QWidget* parent = nullptr);

    // The address text as last composed.
    QString getIP() const;
    void setIpText(const QString& ip);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void returnPressed();
    void ipChanged(const QString& ip);

public slots:
    // Fills the fields from "a.b.c.d"; a text without exactly four parts
    // changes nothing, a part that is no octet clears its field.
    void setIP(QString ip);
    void clear();
    bool checkIP(QString ip_string);
    // Checks the form of each part only, not that the mask bits are
    // contiguous.
    bool checkSubnetMasks(QString ip_string);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void textChanged(const QString& text);

private:
    bool isField(QObject* object) const;

    QLabel* dots_[3] = {};
    QLineEdit* fields_[4] = {};
    QString ip_;
};
