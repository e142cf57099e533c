#include "app/tform2.h"

void TForm2::Edit1KeyDown(int)
{
}

void TForm2::Edit3KeyDown(int)
{
}

