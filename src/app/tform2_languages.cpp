#include "app/tform2.h"

void TForm2::dili(const QString &)
{
}

void TForm2::klavye(int)
{
}

void TForm2::Edit1Enter()
{
}

void TForm2::ListBox3ItemClick()
{
}

