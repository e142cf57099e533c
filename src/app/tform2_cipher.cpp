#include "app/tform2.h"

void TForm2::SpeedButton1Click()
{
}

void TForm2::SpeedButton2Click()
{
}

