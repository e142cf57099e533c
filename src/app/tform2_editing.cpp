#include "app/tform2.h"

void TForm2::Button3Click()
{
}

void TForm2::Button4Click()
{
}

void TForm2::Button5Click()
{
}

void TForm2::CheckBox1Click()
{
}

void TForm2::Timer1Timer()
{
}

void TForm2::RadioButton1Click()
{
}

void TForm2::RadioButton2Click()
{
}

void TForm2::RadioButton3Click()
{
}

void TForm2::Memo1Enter()
{
}

