#include "card/ExWindow.h"

// Stand-in for the card's palette: its place and its exit button.
const WindowDesign ExWindowDesign{
    {
        {"Width", 190},
        {"Height", 300},
        {"Title", "ExTools"},
    },
    {
        {DesignKind::PushButton,
         {
             {"Name", "ExitButton"},
             {"Index", NoIndex},
             {"Left", 20},
             {"Top", 250},
             {"Width", 150},
             {"Height", 24},
             {"Caption", "Exit Virid-Card"},
         }},
    },
};
