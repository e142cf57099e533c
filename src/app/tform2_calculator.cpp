#include "app/tform2.h"

#include "app/edit_box.h"
#include "app/message_box.h"
#include "calculator/modular_power.h"

#include <QLabel>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter in one box raises the other box's number to the power of this box's
// number and writes the result into the other box.
void computePower(TForm2 &form, EditBox *baseBox, EditBox *exponentBox)
{
    quantum::WorkingState &s = form.state();
    form.setStatusColor(0xFF000F00);
    s.onlu = baseBox->text();
    const qint64 base = quantum::onluk(s.onlu);
    s.onlu = exponentBox->text();
    const qint64 exponent = quantum::onluk(s.onlu);
    const qint64 result = quantum::modushep(base, exponent, quantum::calculatorPrime);
    baseBox->setText(QString::number(result));
    form.Label1->setText(quantum::powerSummary(base, exponent, result));
    if (form.gos == 0) {
        MessageBox::show(quantum::powerExplanation() + form.Label1->text());
        form.gos = 1;
    }
}

} // namespace

void TForm2::Edit1KeyDown(int key)
{
    if (isEnter(key))
        computePower(*this, Edit3, Edit1);
}

void TForm2::Edit3KeyDown(int key)
{
    if (isEnter(key))
        computePower(*this, Edit1, Edit3);
}
