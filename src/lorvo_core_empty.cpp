// Keeps lorvo_core a valid library while no program folder has code.
