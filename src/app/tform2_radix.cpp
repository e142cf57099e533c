#include "app/tform2.h"

void TForm2::ColorPicker1Click()
{
}

void TForm2::ColorPicker2Click()
{
}

