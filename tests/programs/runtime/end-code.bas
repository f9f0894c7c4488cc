' The program ends through the runtime with the code END gives.
END 3
