#include "app/tform2.h"

void TForm2::Button6Click()
{
}

void TForm2::Button7Click()
{
}

void TForm2::Edit3Enter()
{
}

void TForm2::ListBox2ItemClick()
{
}

void TForm2::ListBox2Exit()
{
}

void TForm2::dosyaac()
{
}

