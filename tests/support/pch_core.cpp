// Nothing: the library exists to precompile the headers of the test programs without windows.
