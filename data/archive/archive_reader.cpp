// Data archive reader: placeholder until the reader lands.
