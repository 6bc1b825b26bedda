c_maximo CONSTANT NUMBER := 100;
