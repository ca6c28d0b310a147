#pragma once

// What the user answered a save prompt before a changed document or drawing closes. Both
// prompts answer with it, so a close check reads one type whichever prompt asked.
enum class SaveAnswer { Save, DontSave, Cancel };
